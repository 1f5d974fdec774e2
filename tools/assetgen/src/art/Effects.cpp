// Flip-book effects. Additive ones are light on black; the dark ones are
// shadows with transparency. Frames are smooth (not pixel-doubled) because
// effects are scaled up and blended over the pixel art.
#include "Effects.h"

#include <algorithm>
#include <cmath>

#include "../Rng.h"
#include "Palette.h"

namespace assetgen::fx {

namespace {

constexpr float kPi = 3.14159265f;

// Frame centres in time, so neither the first nor the last frame is blank.
float progress(int frame, int frames) {
    // Four frames give 0.125, 0.375, 0.625 and 0.875. For frames 0 to `frames` - 1 the result lies
    // strictly between 0 and 1, which the painters count on when they turn it into alpha bytes and
    // radii. `frames` must be above 0.
    return (frame + 0.5f) / frames;
}
// Rises over the first `in` of the play time, falls over the last `out`.
float envelope(float t, float in, float out) {
    // The added 0.15 and 0.1 keep the ends of the play time from going fully dark, and they
    // shorten the ramps a little. With `in` 0.2 and `out` 0.35 the strength is full from t = 0.17
    // to about 0.685. A zero `in` or `out` switches that ramp off instead of dividing by it.
    float a = in > 0 ? std::min(1.0f, t / in + 0.15f) : 1.0f;
    float b = out > 0 ? std::min(1.0f, (1 - t) / out + 0.1f) : 1.0f;
    return std::clamp(std::min(a, b), 0.0f, 1.0f);
}
// Black adds nothing when a frame is blended additively, so it serves as the empty background of
// the light effects. The dark effects start from a plain Image(w, h) and work through alpha
// instead.
Image onBlack(int w, int h) {
    return Image(w, h, rgb(0x000000));
}

// Hot colour ramp for fire: white, yellow, orange, red as heat falls.
Rgba heat(float h) {
    // Neighbouring ramps share their end colours, so there is no visible step at 0.75 or 0.45. The
    // input is expected in 0 to 1: outside it the mix fraction would leave that range too.
    if (h > 0.75f) return mix(rgb(0xffd040), rgb(0xffffe0), (h - 0.75f) * 4);
    if (h > 0.45f) return mix(rgb(0xff7010), rgb(0xffd040), (h - 0.45f) / 0.3f);
    return mix(rgb(0x801000), rgb(0xff7010), h / 0.45f);
}

// Walks from (x0, y0) to (x1, y1) in nine steps, each painted as a wide halo with a thin bright
// core over it. The sideways jitter is added to the straight line and not to the previous point,
// so the bolt cannot drift away, and the last step has none, so it lands exactly on the end point.
void jaggedBolt(Image& img, Rng& rng, float x0, float y0, float x1, float y1, float spread,
                float radius, Rgba halo, Rgba core, float intensity, int branches) {
    const int segments = 9;
    float px = x0, py = y0;
    for (int i = 1; i <= segments; ++i) {
        float t = float(i) / segments;
        float nx = x0 + (x1 - x0) * t + (i < segments ? rng.range(-spread, spread) : 0);
        float ny = y0 + (y1 - y0) * t;
        img.glowLine(px, py, nx, ny, radius * 3, halo, intensity * 0.6f);
        img.glowLine(px, py, nx, ny, radius, core, intensity * 1.5f);
        // `branches` is a budget for the whole bolt. Once it is used up no further number is drawn
        // here, so changing it also changes the later jitter taken from the same `rng`.
        if (branches > 0 && rng.unit() < 0.3f) {
            float bx = nx + rng.range(-spread, spread) * 1.5f, by = ny + (y1 - y0) * 0.15f;
            img.glowLine(nx, ny, bx, by, radius * 0.7f, halo, intensity);
            --branches;
        }
        px = nx, py = ny;
    }
}

void sparkle(Image& img, float x, float y, float r, Rgba c, float intensity) {
    img.glow(x, y, r, c, intensity);
    img.glowLine(x - r * 1.6f, y, x + r * 1.6f, y, r * 0.25f, c, intensity);
    img.glowLine(x, y - r * 1.6f, x, y + r * 1.6f, r * 0.25f, c, intensity);
}

}  // namespace

// Fades the outer border of a frame to nothing, so that a glow running into the edge does not end
// in a hard line when the effect is scaled up.
void softenEdges(Image& img, bool additive) {
    // A 64 x 64 frame gets a border of 4 pixels; frames under 48 on the shorter side get the
    // minimum of 2.
    const int border = std::max(2, std::min(img.width(), img.height()) / 16);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            int d = std::min({x, y, img.width() - 1 - x, img.height() - 1 - y});
            if (d >= border) continue;
            // The outermost pixels have d = 0 and vanish completely. With a border of 4 the next
            // ones keep 0.25, 0.5 and 0.75 of their strength.
            float f = float(d) / border;
            Rgba p = img.at(x, y);
            // Additive pictures fade by colour, since black is their "nothing"; the others fade by
            // alpha and keep their colour, as darkening them would leave a black frame.
            img.set(x, y,
                    additive ? Rgba{uint8_t(p.r * f), uint8_t(p.g * f), uint8_t(p.b * f), p.a}
                             : Rgba{p.r, p.g, p.b, uint8_t(p.a * f)});
        }
}

// Both variants share the timing: the circle opens from half size to full size during the first
// half of the play time, turns by half a revolution overall, and fades through `e`.
Image magicCircle(int dark, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = dark ? Image(w, h) : onBlack(w, h);
    float cx = w * 0.5f, cy = h * 0.5f,
          R = std::min(w, h) * 0.46f * (0.5f + 0.5f * std::min(1.f, t * 2));
    float e = envelope(t, 0.2f, 0.35f);
    float spin = t * kPi;
    if (dark) {
        Rgba deep = rgb(0x2a0838, uint8_t(200 * e)), edge = rgb(0x9a30c0, uint8_t(230 * e));
        img.fillEllipse(cx, cy, R, R, rgb(0x14041c, uint8_t(110 * e)));  // the circle's shadow
        img.ring(cx, cy, R, R * 0.07f, edge);
        img.ring(cx, cy, R * 0.78f, R * 0.05f, deep);
        for (int i = 0; i < 6; ++i) {
            // Six chords, each joining a point to the one 120 degrees on, form two triangles, a
            // six-pointed star. Starting at 0 degrees the chords 0-120, 120-240 and 240-360 make
            // the first, the odd `i` the second.
            float a = spin + i * kPi / 3, b = a + 2 * kPi / 3;
            img.line(cx + std::cos(a) * R * 0.78f, cy + std::sin(a) * R * 0.78f,
                     cx + std::cos(b) * R * 0.78f, cy + std::sin(b) * R * 0.78f, R * 0.04f, edge);
        }
        for (int i = 0; i < 12; ++i) {
            // The negative spin turns the dots against the star.
            float a = -spin + i * kPi / 6;
            img.fillEllipse(cx + std::cos(a) * R * 0.9f, cy + std::sin(a) * R * 0.9f, R * 0.04f,
                            R * 0.04f, deep);
        }
        return img;
    }
    Rgba c = rgb(0x40c0ff), core = rgb(0xc0f0ff);
    img.glow(cx, cy, R * 1.05f, rgb(0x1050a0), 0.5f * e);
    // ring() takes no strength, so the fade goes into the colour: shade() with `e` darkens it
    // towards black, which is the same as dimming in an additive picture.
    img.ring(cx, cy, R, R * 0.06f, shade(core, e));
    img.ring(cx, cy, R * 0.8f, R * 0.03f, shade(c, e));
    for (int i = 0; i < 5; ++i) {
        // Joining each of five points to the second next one (0-2, 1-3, 2-4, 3-0, 4-1) gives a
        // five-pointed star.
        float a = spin + i * 2 * kPi / 5, b = spin + (i + 2) * 2 * kPi / 5;
        img.glowLine(cx + std::cos(a) * R * 0.8f, cy + std::sin(a) * R * 0.8f,
                     cx + std::cos(b) * R * 0.8f, cy + std::sin(b) * R * 0.8f, R * 0.05f, c, e);
    }
    for (int i = 0; i < 16; ++i) {
        float a = -spin * 0.7f + i * kPi / 8;
        float rx = cx + std::cos(a) * R * 0.9f, ry = cy + std::sin(a) * R * 0.9f;
        // The marks are 4 pixels wide and 3 high whatever the canvas size, slanting down and up in
        // turn.
        img.glowLine(rx - 2, ry, rx + 2, ry + (i % 2 ? 3 : -3), R * 0.03f, core, e);
    }
    return img;
}

// The figure rises by up to 0.15 of the height while it becomes more solid. There is no envelope,
// so it is strongest in the last frame. The first parameter is unused.
Image darkFigure(int, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img(w, h);
    float cx = w * 0.5f, rise = (1 - t) * h * 0.15f;
    // Since t stays below 1 the alpha stays below 240 and fits the byte; four frames give 135,
    // 165, 195 and 225.
    uint8_t a = uint8_t(120 + 120 * t);
    Rgba body = rgb(0x1a0822, a), rim = rgb(0x7a2aa0, a);
    // Drawn before the body, which is smaller but shares its lowest point (0.94 of the height), so
    // the rim shows at the top and the sides and not underneath.
    img.fillEllipse(cx, h * 0.62f + rise, w * 0.3f, h * 0.32f, rim);
    img.fillEllipse(cx, h * 0.64f + rise, w * 0.27f, h * 0.3f, body);
    img.fillEllipse(cx, h * 0.32f + rise, w * 0.17f, h * 0.16f, body);
    img.fillPolygon({{cx - w * 0.14f, h * 0.25f + rise},
                     {cx - w * 0.28f, h * 0.05f + rise},
                     {cx - w * 0.05f, h * 0.2f + rise}},
                    body);
    img.fillPolygon({{cx + w * 0.14f, h * 0.25f + rise},
                     {cx + w * 0.28f, h * 0.05f + rise},
                     {cx + w * 0.05f, h * 0.2f + rise}},
                    body);
    Rgba eye = rgb(0xff3050, uint8_t(255 * std::min(1.f, t * 2)));
    img.fillEllipse(cx - w * 0.07f, h * 0.32f + rise, w * 0.04f, h * 0.025f, eye);
    img.fillEllipse(cx + w * 0.07f, h * 0.32f + rise, w * 0.04f, h * 0.025f, eye);
    return img;
}

Image orbBurst(int dark, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    float cx = w * 0.5f, cy = h * 0.5f, R = std::min(w, h) * 0.45f;
    float e = envelope(t, 0.15f, 0.4f);
    // The seed leaves out the frame, so each frame draws the same angles and lengths and the rays
    // grow with `r` instead of jumping about.
    Rng rng(77 + dark);
    if (dark) {
        Image img(w, h);
        float r = R * (0.3f + 0.7f * t);
        img.fillEllipse(cx, cy, r, r, rgb(0x6a20a0, uint8_t(150 * e)));
        img.fillEllipse(cx, cy, r * 0.75f, r * 0.75f, rgb(0x200830, uint8_t(220 * e)));
        for (int i = 0; i < 10; ++i) {
            float a = rng.range(0, 2 * kPi), l = r * rng.range(1.0f, 1.3f);
            img.line(cx, cy, cx + std::cos(a) * l, cy + std::sin(a) * l, R * 0.05f,
                     rgb(0x401060, uint8_t(200 * e)));
        }
        return img;
    }
    Image img = onBlack(w, h);
    float r = R * (0.25f + 0.75f * t);
    img.glow(cx, cy, r * 1.2f, rgb(0xff9a30), e);
    img.glow(cx, cy, r * 0.6f, rgb(0xfff0b0), e);
    for (int i = 0; i < 12; ++i) {
        // Adding t turns the whole wheel of rays by just under one radian during play.
        float a = i * kPi / 6 + t;
        img.glowLine(cx, cy, cx + std::cos(a) * r * 1.3f, cy + std::sin(a) * r * 1.3f, R * 0.05f,
                     rgb(0xffd070), e);
    }
    return img;
}

// Kind 1 is the dark bolt, drawn with alpha; other kinds use jaggedBolt() on black.
Image bolt(int kind, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    bool dark = kind == 1;
    // Here the frame is part of the seed on purpose of the shape: each frame gets a new zigzag,
    // and together with the weaker odd frames this makes the bolt flicker.
    Rng rng(300 + frame * 7 + kind);
    float e = envelope(t, 0.1f, 0.4f) * (frame % 2 ? 0.8f : 1.0f);
    float x = w * 0.5f;
    if (dark) {
        Image img(w, h);
        float px = x, py = 0;
        for (int i = 1; i <= 9; ++i) {
            // The ninth point has no jitter, so the bolt ends at the middle of the bottom edge,
            // where the pool below is drawn.
            float nx = x + (i < 9 ? rng.range(-w * 0.2f, w * 0.2f) : 0), ny = h * i / 9.0f;
            img.line(px, py, nx, ny, w * 0.12f, rgb(0x9a40d0, uint8_t(160 * e)));
            img.line(px, py, nx, ny, w * 0.05f, rgb(0x18041e, uint8_t(240 * e)));
            px = nx, py = ny;
        }
        img.fillEllipse(x, h * 0.95f, w * 0.35f * e, h * 0.04f, rgb(0x6a20a0, uint8_t(180 * e)));
        return img;
    }
    Image img = onBlack(w, h);
    jaggedBolt(img, rng, x, 0, x, h * 0.95f, w * 0.2f, w * 0.05f, rgb(0xffd020), rgb(0xffffc0), e,
               3);
    img.glow(x, h * 0.95f, w * 0.4f, rgb(0xfff080), e);
    return img;
}

// Each of the four streaks runs right through the centre, so steps of 45 degrees are enough for an
// eight-armed star.
Image purpleLight(int, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    float cx = w * 0.5f, cy = h * 0.5f, e = envelope(t, 0.3f, 0.5f);
    img.glow(cx, cy, w * 0.5f * (0.5f + t * 0.5f), rgb(0xa040ff), e);
    img.glow(cx, cy, w * 0.2f, rgb(0xffd0ff), e);
    for (int i = 0; i < 4; ++i) {
        float a = i * kPi / 4 + t * 0.5f;
        img.glowLine(cx - std::cos(a) * w * 0.45f, cy - std::sin(a) * w * 0.45f,
                     cx + std::cos(a) * w * 0.45f, cy + std::sin(a) * w * 0.45f, w * 0.04f,
                     rgb(0xe0a0ff), e);
    }
    return img;
}

Image slashFire(int, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    // A meteor falls from the upper right to the centre and bursts there.
    float fall = std::min(1.0f, t / 0.55f);
    // At fall = 1 both terms become 0.5, the centre. That is reached at t = 0.55, and the head
    // waits there until the burst takes over at 0.6.
    float hx = w * (0.95f - 0.45f * fall), hy = h * (0.05f + 0.45f * fall);
    if (t < 0.6f) {
        for (int i = 0; i < 12; ++i) {
            float k = i / 12.0f;
            // The trail is laid up and to the right of the head, against the direction of flight,
            // getting smaller, cooler and fainter with `k`.
            img.glow(hx + k * w * 0.35f, hy - k * h * 0.35f, w * (0.16f - k * 0.1f), heat(1 - k),
                     1 - k);
        }
        img.glow(hx, hy, w * 0.12f, rgb(0xffffe0), 1.2f);
    } else {
        // `b` restarts the clock for the burst, running from 0 at t = 0.6 towards 1 at the end.
        // With ten frames, frames 0 to 5 show the fall and frame 6 (t = 0.65) begins the burst at
        // b = 0.125.
        float b = (t - 0.6f) / 0.4f;
        // A fixed seed gives each spark the same angle and reach in each frame, so it flies
        // outwards along a straight line.
        Rng rng(61);
        img.glow(w * 0.5f, h * 0.5f, w * 0.45f * (0.4f + b), heat(1 - b), 1.3f * (1 - 0.8f * b));
        for (int i = 0; i < 14; ++i) {
            float a = rng.range(0, 2 * kPi), d = w * 0.45f * b * rng.range(0.6f, 1.0f);
            img.glow(w * 0.5f + std::cos(a) * d, h * 0.5f + std::sin(a) * d, w * 0.06f,
                     heat(0.8f - b * 0.5f), 1 - b);
        }
    }
    return img;
}

Image phoenix(int, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    float cx = w * 0.5f, cy = h * 0.5f, e = envelope(t, 0.2f, 0.3f);
    // Two full wing beats over the play time. The frame count decides how much of them is seen:
    // four frames hit the peaks exactly, giving 0.35, -0.35, 0.35, -0.35.
    float flap = std::sin(t * kPi * 4) * 0.35f;
    // Wings: sweeps of flame from the body outwards.
    for (int side : {-1, 1})
        for (int i = 0; i < 14; ++i) {
            float k = i / 13.0f;
            float x = cx + side * k * w * 0.46f;
            // The sine arches the wing and the k * k term moves mostly the tip. At flap 0.35 the
            // tip hangs about 0.28 h below the centre, at -0.35 it stands about 0.31 h above it,
            // while the root (k = 0) stays put.
            float y = cy - h * 0.05f - std::sin(k * kPi * 0.9f) * h * (0.22f + flap * 0.5f) +
                      k * k * h * (0.1f + flap);
            img.glow(x, y, w * (0.11f - k * 0.05f), heat(0.95f - k * 0.55f), e);
        }
    for (int i = 0; i < 8; ++i) {  // tail
        float k = i / 7.0f;
        // The phase moves with both `k` and `t`, so a ripple travels along the tail.
        img.glow(cx + std::sin(k * 3 + t * 6) * w * 0.05f, cy + k * h * 0.42f,
                 w * (0.08f - k * 0.04f), heat(0.8f - k * 0.5f), e);
    }
    img.glow(cx, cy, w * 0.12f, rgb(0xffffd0), e * 1.2f);              // body
    img.glow(cx, cy - h * 0.16f, w * 0.07f, rgb(0xffe080), e * 1.2f);  // head
    return img;
}

// The sword points downwards, with the guard at 0.3 of the height, the grip above it and the blade
// below.
Image sword(int, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    float cx = w * 0.5f, e = envelope(t, 0.3f, 0.3f);
    float tip = h * 0.96f, guard = h * 0.3f;
    img.glowLine(cx, guard, cx, tip, w * 0.22f, rgb(0x4080ff), e * 0.7f);
    // The white core stops short of the tip, leaving the last stretch to the blue halo so that the
    // blade looks pointed.
    img.glowLine(cx, guard, cx, tip - w * 0.1f, w * 0.08f, rgb(0xe0f0ff), e * 1.5f);
    img.glowLine(cx - w * 0.38f, guard, cx + w * 0.38f, guard, w * 0.07f, rgb(0xffd060), e);
    img.glowLine(cx, h * 0.06f, cx, guard, w * 0.07f, rgb(0xc08040), e);
    img.glow(cx, h * 0.05f, w * 0.12f, rgb(0xffd060), e);
    // The glint slides along the blade from the guard to the tip as t runs.
    sparkle(img, cx + w * 0.1f, guard + (tip - guard) * t, w * 0.12f, rgb(0xffffff), e);
    return img;
}

Image iceCrystal(int, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    Rng rng(91);
    float cx = w * 0.5f, base = h * 0.92f;
    Rgba edge = rgb(0xa0e8ff), core = rgb(0x4090e0);
    if (t < 0.6f) {
        // The crystal grows out of the ground.
        float g = std::min(1.0f, t / 0.45f);
        // Each row holds the sideways offset as a share of the width, the height as a share of the
        // canvas height, and the half width as a share of the width.
        const float spikes[5][3] = {{0, 0.85f, 0.2f},
                                    {-0.22f, 0.55f, 0.13f},
                                    {0.22f, 0.6f, 0.13f},
                                    {-0.38f, 0.35f, 0.09f},
                                    {0.37f, 0.32f, 0.09f}};
        for (const auto& s : spikes) {
            float x = cx + s[0] * w, top = base - s[1] * h * g, half = s[2] * w;
            // The body ends `half` below the top because its line is thick; the two thin edges
            // then lean in and meet at the top as the point.
            img.glowLine(x, base, x, top + half, half * 1.3f, core, 0.7f);
            img.glowLine(x - half * 0.6f, base, x, top, w * 0.02f, edge, 1.2f);
            img.glowLine(x + half * 0.6f, base, x, top, w * 0.02f, edge, 1.2f);
        }
        // Waits until the growth is complete (g = 1 from t = 0.45), so the glint does not float
        // above a half-grown spike.
        if (t > 0.45f) sparkle(img, cx + w * 0.08f, base - h * 0.7f, w * 0.1f, rgb(0xffffff), 1);
    } else {
        // Then it shatters into flying shards.
        float b = (t - 0.6f) / 0.4f;
        img.glow(cx, base - h * 0.4f, w * 0.5f * (1 - b), core, 1 - b);
        for (int i = 0; i < 18; ++i) {
            float a = rng.range(0, 2 * kPi), d = h * 0.45f * b * rng.range(0.5f, 1.0f);
            float x = cx + std::cos(a) * d, y = base - h * 0.4f + std::sin(a) * d;
            float l = w * 0.06f;
            // The shard is centred on its position and lies along its own direction of flight, `l`
            // to either side.
            img.glowLine(x - std::cos(a) * l, y - std::sin(a) * l, x + std::cos(a) * l,
                         y + std::sin(a) * l, w * 0.025f, edge, 1.2f * (1 - b * 0.7f));
        }
    }
    return img;
}

// The seed depends on the level only, so height, phase and place of each tongue stay the same from
// frame to frame and the motion comes from `t` alone.
Image fire(int level, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    Rng rng(100 + level);
    float e = envelope(t, 0.2f, 0.35f);
    // The level sets the full height: 0.45 h at level 0, 0.69 h at level 2. The envelope moves it
    // between half and all of that, so the fire also shrinks as it fades.
    float base = h * 0.88f, height = h * (0.45f + 0.12f * level) * (0.5f + 0.5f * e);
    // Flame tongues: wavy columns of light, hottest at the root.
    int tongues = 3 + level * 2;
    for (int i = 0; i < tongues; ++i) {
        // The tongue count is odd, so one stands exactly in the middle; three tongues sit at -0.1,
        // 0 and 0.1 of the width. That middle one, tongues / 2, is also the tallest.
        float x0 = w * 0.5f + (i - (tongues - 1) * 0.5f) * w * 0.1f;
        float tall = height * (i == tongues / 2 ? 1.0f : rng.range(0.55f, 0.85f));
        float phase = rng.range(0, 6.28f);
        for (int k = 0; k < 14; ++k) {
            float s = k / 13.0f;
            // The final factor `s` pins the root and lets the sway grow towards the tip.
            float x = x0 + std::sin(phase + t * 14 + s * 5) * w * 0.05f * s;
            img.glow(x, base - s * tall, w * (0.13f - 0.09f * s), heat(1 - s * 0.9f), e * 0.9f);
        }
    }
    for (int i = 0; i < 6 + level * 4; ++i) {  // embers
        // fmod sends an ember that reaches the top back to the base. Its strength is 1 - life, so
        // it has faded out before it jumps.
        float life = std::fmod(rng.unit() + t * 1.5f, 1.0f);
        img.glow(w * 0.5f + rng.range(-0.3f, 0.3f) * w, base - life * height * 1.2f, w * 0.025f,
                 heat(0.8f - life * 0.4f), e * (1 - life));
    }
    return img;
}

Image blast(int level, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    Rng rng(200 + level);
    float cx = w * 0.5f, cy = h * 0.5f, R = w * 0.47f;
    // The square root makes the blast shoot out and then slow down: a quarter of the way through
    // it already has 0.6 of R.
    float r = R * (0.2f + 0.8f * std::sqrt(t));
    // A falling line in place of envelope(): a blast is brightest at the start and needs no
    // fade-in.
    float e = 1 - t * 0.85f;
    img.glow(cx, cy, r, heat(1 - t * 0.7f), 1.4f * e);
    img.ring(cx, cy, r * 0.92f, w * 0.03f * (1 + level), shade(rgb(0xffc060), e));
    for (int i = 0; i < 10 + level * 6; ++i) {
        // Sparks are placed relative to `r`, so they travel outwards with the ring, some just
        // inside and some just outside it.
        float a = rng.range(0, 2 * kPi), d = r * rng.range(0.8f, 1.15f);
        img.glow(cx + std::cos(a) * d, cy + std::sin(a) * d, w * 0.04f, rgb(0xfff0a0), e);
    }
    return img;
}

Image iceShards(int level, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    Rng rng(400 + level);
    float cx = w * 0.5f, cy = h * 0.5f, e = envelope(t, 0.15f, 0.4f);
    Rgba edge = rgb(0xb0f0ff), core = rgb(0x3080e0);
    img.glow(cx, cy, w * 0.3f * (0.5f + t), core, e * 0.8f);
    int shards = 6 + level * 3;
    for (int i = 0; i < shards; ++i) {
        // Even spacing plus up to 0.2 radians of jitter. At level 0 the six shards are 60 degrees
        // apart, so neighbours never cross over.
        float a = i * 2 * kPi / shards + rng.range(-0.2f, 0.2f);
        float d0 = w * 0.05f,
              d1 = w * (0.15f + 0.3f * std::min(1.f, t * 1.5f)) * rng.range(0.8f, 1.0f);
        float x0 = cx + std::cos(a) * d0, y0 = cy + std::sin(a) * d0;
        float x1 = cx + std::cos(a) * d1, y1 = cy + std::sin(a) * d1;
        img.glowLine(x0, y0, x1, y1, w * 0.045f, core, e);
        img.glowLine(x0, y0, x1, y1, w * 0.015f, edge, e * 1.5f);
    }
    sparkle(img, cx, cy, w * 0.1f, rgb(0xffffff), e);
    return img;
}

Image water(int level, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    Rng rng(500 + level);
    // The whirlpool is drawn around `base`, so it sits nearer the middle; the splash needs the
    // room above its water line.
    float cx = w * 0.5f, base = h * (level == 2 ? 0.6f : 0.8f), e = envelope(t, 0.1f, 0.35f);
    Rgba deep = rgb(0x1060d0), foam = rgb(0xa0e0ff);
    if (level == 2) {
        // A whirlpool: rings spinning inwards.
        for (int i = 0; i < 3; ++i) {
            float r = w * (0.15f + 0.1f * i) * (0.6f + t * 0.4f);
            for (int k = 0; k < 16; ++k) {
                // Speed rises with the ring number: the rings turn by 4, 8 and 12 radians over the
                // play time.
                float a = k * kPi / 8 + t * 4 * (i + 1);
                img.glow(cx + std::cos(a) * r, base + std::sin(a) * r * 0.6f, w * 0.05f, foam, e);
            }
        }
        img.glow(cx, base, w * 0.3f, deep, e);
        return img;
    }
    // A splash: a column rises and falls, drops fly up and out, a flat
    // ripple spreads on the water.
    float column = std::sin(std::min(1.0f, t * 1.4f) * 3.14159265f);
    for (int k = 0; k < 8; ++k)
        img.glow(cx, base - column * h * 0.5f * k / 7, w * (0.12f - k * 0.008f), deep, e);
    img.glow(cx, base - column * h * 0.5f, w * 0.07f, foam, e);
    for (int i = 0; i < 12 + level * 8; ++i) {
        // Negative angles point up, because y grows downwards. The range spans 144 to 36 degrees,
        // a fan around straight up.
        float a = rng.range(-kPi * 0.8f, -kPi * 0.2f), v = rng.range(0.6f, 1.1f) * h * 1.1f;
        // Throw plus gravity: the 0.55 h * t * t term pulls the drop back. The slowest one (0.66
        // h) thrown at 36 degrees is at the water line again near t = 0.7, and the test below
        // hides drops that have sunk under it.
        float x = cx + std::cos(a) * v * t, y = base + std::sin(a) * v * t + h * 0.55f * t * t;
        if (y < base + h * 0.05f) img.glow(x, y, w * 0.045f, foam, e * 1.2f);
    }
    for (int k = 0; k < 28; ++k) {
        float a = k * 2 * kPi / 28, r = w * 0.42f * std::min(1.0f, t * 1.2f);
        img.glow(cx + std::cos(a) * r, base + std::sin(a) * r * 0.25f, w * 0.035f, foam, e * 0.8f);
    }
    return img;
}

Image wind(int level, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    float cx = w * 0.5f, cy = h * 0.5f, e = envelope(t, 0.2f, 0.35f);
    Rgba green = rgb(0x50e090), pale = rgb(0xe0fff0);
    if (level == 2) {
        // A tornado: stacked rings of streaks, wide at the top, turning.
        for (int band = 0; band < 14; ++band) {
            float k = band / 13.0f;
            float y = h * (0.1f + 0.8f * k), r = w * (0.42f - 0.32f * k);
            // Three full turns over the play time, with each band 0.7 radians ahead of the one
            // above, which twists the funnel.
            float phase = t * kPi * 6 + band * 0.7f;
            for (int s = 0; s < 10; ++s) {
                // Streaks 0.3 long at steps of 0.32 leave small gaps. Ten of them cover about half
                // of the ring, so the turning can be seen.
                float a0 = phase + s * 0.32f, a1 = a0 + 0.3f;
                float front = 0.5f + 0.5f * std::sin(a0);  // the near side is brighter
                img.glowLine(cx + std::cos(a0) * r, y + std::sin(a0) * r * 0.2f,
                             cx + std::cos(a1) * r, y + std::sin(a1) * r * 0.2f, w * 0.03f,
                             s % 3 ? green : pale, e * (0.3f + 0.7f * front));
            }
        }
        return img;
    }
    // A gust: curved streaks sweeping round the centre.
    int arms = 3 + level;
    for (int arm = 0; arm < arms; ++arm) {
        float a0 = arm * 2 * kPi / arms + t * kPi * 2.5f;
        float px = cx, py = cy;
        for (int k = 1; k <= 16; ++k) {
            float sPart = k / 16.0f;
            // Radius and angle grow together, which bends each arm into a spiral that starts at
            // the centre. The 0.55 on y below flattens it, as if seen at a slant.
            float r = w * 0.45f * sPart, a = a0 + sPart * kPi * 1.1f;
            float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r * 0.55f;
            img.glowLine(px, py, x, y, w * (0.05f - 0.025f * sPart), sPart > 0.5f ? green : pale,
                         e * (1.2f - sPart * 0.6f));
            px = x, py = y;
        }
    }
    return img;
}

Image darkOrb(int level, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    Rng rng(600 + level);
    float cx = w * 0.5f, cy = h * 0.5f, e = envelope(t, 0.2f, 0.4f);
    // A dark vortex: a violet rim around a black heart, arms spiralling in.
    float R = w * (0.3f + 0.12f * std::min(1.0f, t * 2));
    // Dots every 10 degrees are close enough for their glows to merge into one rim.
    for (int k = 0; k < 36; ++k) {
        float a = k * kPi / 18 + t * 3;
        img.glow(cx + std::cos(a) * R, cy + std::sin(a) * R, w * 0.07f, rgb(0x7020b0), e * 0.7f);
    }
    int arms = 4 + level * 2;
    for (int i = 0; i < arms; ++i) {
        float a0 = i * 2 * kPi / arms - t * kPi * 2;
        float px = cx + std::cos(a0) * R * 1.1f, py = cy + std::sin(a0) * R * 1.1f;
        for (int k = 1; k <= 10; ++k) {
            // The arm starts just outside the rim at 1.1 R and stops at 0.22 R, so the middle
            // stays black.
            float s = k / 10.0f, r = R * 1.1f * (1 - s * 0.8f), a = a0 + s * kPi * 0.9f;
            float x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
            img.glowLine(px, py, x, y, w * 0.03f, rgb(0xd070ff), e * (1 - s * 0.7f));
            px = x, py = y;
        }
    }
    for (int i = 0; i < 8 + level * 4; ++i) {
        // The last factor shrinks the distance with time, drawing the specks towards the orb.
        float a = rng.range(0, 2 * kPi), d = R * rng.range(1.1f, 1.5f) * (1 - t * 0.4f);
        img.glow(cx + std::cos(a) * d, cy + std::sin(a) * d, w * 0.03f, rgb(0xff90ff), e);
    }
    return img;
}

Image lightning(int level, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    // As in bolt(), the frame in the seed gives a new zigzag per frame. The bolts of one frame
    // share the generator, so they differ from each other.
    Rng rng(700 + level * 31 + frame * 5);
    float e = envelope(t, 0.1f, 0.35f) * (frame % 2 ? 0.75f : 1.0f);
    for (int b = 0; b <= level; ++b) {
        // The bolts start spread out at the top and all strike the same spot. Level 2 starts them
        // at 0.3, 0.5 and 0.7 of the width, level 0 has one in the middle.
        float x = w * (0.5f + (b - level * 0.5f) * 0.2f);
        jaggedBolt(img, rng, x, 0, w * 0.5f, h * 0.9f, w * 0.15f, w * 0.035f, rgb(0xfff040),
                   rgb(0xffffe0), e, 2);
    }
    img.glow(w * 0.5f, h * 0.9f, w * 0.35f, rgb(0xfff0a0), e);
    return img;
}

Image impact(int arm, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    float cx = w * 0.5f, cy = h * 0.5f, e = envelope(t, 0.15f, 0.5f);
    const Rgba colours[9] = {{},
                             rgb(0xff5030),
                             rgb(0xffe060),
                             rgb(0x60c0ff),
                             rgb(0xffa040),
                             rgb(0xa0ff80),
                             rgb(0xff60c0),
                             rgb(0xffffff),
                             rgb(0xc080ff)};
    // The remainder keeps larger numbers inside the table, while the switch below tests `arm`
    // itself, so from 9 on they take the default branch.
    Rgba c = colours[arm % 9];
    // Strokes are fully drawn at t = 0.4; the rest of the time they only fade.
    float reach = std::min(1.0f, t * 2.5f);
    switch (arm) {
        case 1:  // claw: three slashes
        case 6:  // double slash
            for (int i = 0; i < (arm == 1 ? 3 : 2); ++i) {
                // Shifting by +o in x and -o in y moves a stroke sideways, across its own
                // diagonal. The claw gets -0.18, 0 and 0.18 of the width, the double slash -0.09
                // and 0.09.
                float o = (i - (arm == 1 ? 1 : 0.5f)) * w * 0.18f;
                float x0 = w * 0.15f + o, y0 = h * 0.15f - o, x1 = w * 0.85f + o,
                      y1 = h * 0.85f - o;
                img.glowLine(x0, y0, x0 + (x1 - x0) * reach, y0 + (y1 - y0) * reach, w * 0.06f, c,
                             e);
                img.glowLine(x0, y0, x0 + (x1 - x0) * reach, y0 + (y1 - y0) * reach, w * 0.02f,
                             rgb(0xffffff), e);
            }
            break;
        case 3:  // cross slash
            img.glowLine(w * 0.15f, h * 0.15f, w * (0.15f + 0.7f * reach),
                         h * (0.15f + 0.7f * reach), w * 0.05f, c, e);
            img.glowLine(w * 0.85f, h * 0.15f, w * (0.85f - 0.7f * reach),
                         h * (0.15f + 0.7f * reach), w * 0.05f, c, e);
            break;
        case 4:  // shock ring
        case 8:  // double ring
            // The ring widens with `t` while the white flash at the centre shrinks to nothing.
            img.ring(cx, cy, w * 0.45f * t, w * 0.05f, shade(c, e));
            if (arm == 8) img.ring(cx, cy, w * 0.3f * t, w * 0.04f, shade(c, e));
            img.glow(cx, cy, w * 0.25f * (1 - t), rgb(0xffffff), e);
            break;
        default: {  // 2 star burst, 5 sparks, 7 flash
            // Seeding by `arm` gives each kind its own ray pattern, held steady over the frames.
            Rng rng(800 + arm);
            int rays = arm == 7 ? 4 : 8;
            for (int i = 0; i < rays; ++i) {
                float a = i * 2 * kPi / rays + rng.range(-0.2f, 0.2f);
                float l = w * 0.45f * reach * rng.range(0.6f, 1.0f);
                img.glowLine(cx, cy, cx + std::cos(a) * l, cy + std::sin(a) * l, w * 0.04f, c, e);
            }
            img.glow(cx, cy, w * 0.2f, rgb(0xffffff), e);
        }
    }
    return img;
}

Image lightPillar(int small, int frame, int frames, int w, int h) {
    float t = progress(frame, frames);
    Image img = onBlack(w, h);
    Rng rng(900 + small);
    float cx = w * 0.5f, e = envelope(t, 0.25f, 0.35f);
    Rgba gold = rgb(0xfff0a0);
    // The small version leaves out the beam and consists of the rising sparkles alone.
    if (!small) {
        img.glowLine(cx, 0, cx, h, w * 0.35f, rgb(0xffd060), e * 0.8f);
        img.glowLine(cx, 0, cx, h, w * 0.1f, rgb(0xffffff), e);
    }
    for (int i = 0; i < 14; ++i) {
        // Each sparkle climbs one canvas height over the play time and re-enters at the bottom
        // after passing the top. A start of 0.3 at t = 0.05 gives life 0.35, which is 0.65 h down
        // from the top.
        float life = std::fmod(rng.unit() + t, 1.0f);
        float x = cx + rng.range(-0.35f, 0.35f) * w, y = h * (1 - life);
        sparkle(img, x, y, w * 0.06f, gold, e * (1 - life * 0.5f));
    }
    return img;
}

}  // namespace assetgen::fx
