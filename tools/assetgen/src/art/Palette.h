// The one palette every picture of the pack draws from.
#pragma once

#include "../Image.h"

namespace assetgen::palette {

// Compile-time colours that the painters use by name, so changing a value recolours each picture
// that uses it. The ink shade outlines the hero, the icons and the monsters and backs the magic
// icons. Wood, sky, grass, gold and grey come in lighter and darker steps that painters layer as
// light and shadow, so keep their order of brightness when adjusting one.
inline constexpr Rgba ink = rgb(0x2b1d2e);
inline constexpr Rgba woodDark = rgb(0x6b3e26);
inline constexpr Rgba wood = rgb(0xa0643a);
inline constexpr Rgba woodLight = rgb(0xd9a066);
inline constexpr Rgba paper = rgb(0xf6e8c3);
inline constexpr Rgba paperShade = rgb(0xe3c991);
inline constexpr Rgba skyLight = rgb(0xa8e4f0);
inline constexpr Rgba sky = rgb(0x5fcde4);
inline constexpr Rgba blue = rgb(0x3b7dd8);
inline constexpr Rgba navy = rgb(0x243a73);
inline constexpr Rgba grassLight = rgb(0x99e550);
inline constexpr Rgba grass = rgb(0x6abe30);
inline constexpr Rgba grassDark = rgb(0x37946e);
inline constexpr Rgba gold = rgb(0xf7c531);
inline constexpr Rgba goldLight = rgb(0xfbf236);
inline constexpr Rgba orange = rgb(0xdf7126);
inline constexpr Rgba red = rgb(0xd94a4a);
inline constexpr Rgba pink = rgb(0xff8fb1);
inline constexpr Rgba purple = rgb(0x76428a);
inline constexpr Rgba violet = rgb(0xb266d9);
inline constexpr Rgba cyan = rgb(0x3fd0e0);
inline constexpr Rgba white = rgb(0xffffff);
inline constexpr Rgba grey = rgb(0x9badb7);
inline constexpr Rgba greyDark = rgb(0x595652);
inline constexpr Rgba black = rgb(0x000000);

}  // namespace assetgen::palette
