// Shared drawing helpers of the painters: point-resolution canvases and the
// framed boxes that panels and buttons are made of.
#pragma once

#include "../AssetTable.h"
#include "../Image.h"

namespace assetgen::art {

// A canvas in points for a picture of `widthPx` x `heightPx` pixels.
inline Image pointCanvas(int widthPx, int heightPx) {
    return Image(widthPx / kContentScale, heightPx / kContentScale);
}
// Doubles a point canvas to the pixel size the file needs.
inline Image toPixels(const Image& points) {
    return points.scaledNearest(kContentScale);
}

// A rounded box: ink outline, `rim` colour border of `rimWidth`, then a face
// with a vertical gradient, a light top edge and a darker bottom lip.
void framedBox(Image& img, int x, int y, int w, int h, int radius, Rgba rim, int rimWidth,
               Rgba faceTop, Rgba faceBottom);

}  // namespace assetgen::art
