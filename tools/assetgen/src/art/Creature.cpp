/*
 * Draws a creature out of ellipses, polygons and lines, all placed relative to a centre x, a
 * ground line g and a unit u, so one set of proportions serves every size. drawCreature turns the
 * scale into u, adds wings behind plans that lack them at the top tier, and hands over to one
 * function per body plan. Those share the helpers for eyes, horns, wings, crown and mouth. Later
 * shapes paint over earlier ones, so the order of calls decides what is in front. The tier changes
 * features such as eyes and horns, while the crown is a separate switch.
 */
#include "Creature.h"

#include <cmath>

#include "Palette.h"

namespace assetgen::art {

using namespace palette;

namespace {

// Here gap is the distance from cx to each eye's centre, not the space between the eyes, and r is
// the base radius from which the other sizes follow.
void eyes(Image& img, float cx, float y, float gap, float r, int tier) {
    for (int side : {-1, 1}) {
        float x = cx + side * gap;
        if (tier >= 2) {
            img.fillEllipse(x, y, r * 1.1f, r * 0.8f, goldLight);
            // The pupil is half as wide as it is tall, which makes a slit; from tier 2 on it
            // replaces the round eye below.
            img.fillEllipse(x, y, r * 0.35f, r * 0.7f, red);
        } else {
            img.fillEllipse(x, y, r, r * 1.1f, white);
            // Multiplying by side moves each pupil outward from the face's centre, and both also
            // sit slightly low.
            img.fillEllipse(x + side * r * 0.2f, y + r * 0.15f, r * 0.55f, r * 0.65f, ink);
            // The highlight is not mirrored by side: it lies at the upper left of both eyes, as if
            // from one light.
            img.set(int(x - r * 0.3f), int(y - r * 0.4f), white);
        }
        if (tier >= 1)  // a frown over each eye
            img.line(x - side * r * 1.3f, y - r * 1.6f, x + side * r * 1.1f, y - r * 0.9f,
                     std::max(1.0f, r * 0.5f), ink);
    }
}

// Each horn leans outward, with its tip len above topY. The base corners lie 0.2 and 0.35 of len
// below topY, so the root overlaps the head when topY is near the head's top.
void horns(Image& img, float cx, float topY, float gap, float len, Rgba c) {
    for (int side : {-1, 1})
        img.fillPolygon({{cx + side * gap, topY + len * 0.35f},
                         {cx + side * (gap + len * 0.5f), topY - len},
                         {cx + side * (gap - len * 0.35f), topY + len * 0.2f}},
                        c);
}

// Here y is the height of the wing root and span runs from cx to one tip, so a pair is twice span
// wide. The root starts at 0.15 of span from cx, leaving a gap that the body has to cover; callers
// therefore draw wings before the body.
void wings(Image& img, float cx, float y, float span, float height, Rgba c) {
    for (int side : {-1, 1}) {
        std::vector<Point> p = {{cx + side * span * 0.15f, y},
                                {cx + side * span, y - height},
                                {cx + side * span * 0.9f, y + height * 0.1f},
                                {cx + side * span * 0.6f, y - height * 0.1f},
                                {cx + side * span * 0.5f, y + height * 0.35f}};
        img.fillPolygon(p, c);
    }
}

// Here w is half the crown's width and topY is its base line, not its top: the middle spike rises
// 1.1w above it and the outer two 0.9w.
void crown(Image& img, float cx, float topY, float w) {
    img.fillPolygon({{cx - w, topY},
                     {cx - w, topY - w * 0.9f},
                     {cx - w * 0.4f, topY - w * 0.4f},
                     {cx, topY - w * 1.1f},
                     {cx + w * 0.4f, topY - w * 0.4f},
                     {cx + w, topY - w * 0.9f},
                     {cx + w, topY}},
                    gold);
    img.set(int(cx), int(topY - w * 0.4f), red);
}

// Tier 0 gets a smile from two lines that meet half of w below y; higher tiers get a dark bar with
// teeth.
void mouth(Image& img, float cx, float y, float w, int tier) {
    if (tier == 0) {
        img.line(cx - w, y, cx, y + w * 0.5f, 1, ink);
        img.line(cx, y + w * 0.5f, cx + w, y, 1, ink);
        return;
    }
    // At least two rows high, so a dark row stays visible under the teeth. With cx = 20 and w = 2
    // the bar covers columns 18 to 22 and the teeth land on 19 and 21.
    img.fillRect(int(cx - w), int(y), int(w * 2) + 1, std::max(2, int(w * 0.6f)), ink);
    for (float x = cx - w + 1; x < cx + w; x += 2) img.set(int(x), int(y), white);
}

void drawSlime(Image& img, float cx, float g, float u, const CreatureLook& L) {
    img.shadedEllipse(cx, g - u * 0.6f, u * 0.95f, u * 0.65f, L.body);
    // A smaller lump on the main one raises the top to 1.4u above the ground; horns and crown
    // start just below that, so they join the body without a gap.
    img.fillEllipse(cx, g - u * 1.05f, u * 0.5f, u * 0.35f, L.body);
    img.fillEllipse(cx - u * 0.45f, g - u * 0.9f, u * 0.15f, u * 0.1f, white);
    if (L.tier >= 1) horns(img, cx, g - u * 1.3f, u * 0.3f, u * 0.45f, L.accent);
    eyes(img, cx, g - u * 0.7f, u * 0.35f, u * 0.16f, L.tier);
    mouth(img, cx, g - u * 0.38f, u * 0.2f, L.tier);
    if (L.crowned) crown(img, cx, g - u * 1.35f, u * 0.3f);
}

void drawBat(Image& img, float cx, float g, float u, const CreatureLook& L) {
    float y = g - u * 1.1f;
    // The span stops at 1.0u, which at full size is half a cell, so the wing tips just reach the
    // cell's sides.
    wings(img, cx, y, u * (L.tier >= 2 ? 1.0f : 0.9f), u * 0.6f, L.accent);
    img.shadedEllipse(cx, y, u * 0.5f, u * 0.45f, L.body);
    for (int side : {-1, 1})
        img.fillPolygon({{cx + side * u * 0.15f, y - u * 0.35f},
                         {cx + side * u * 0.4f, y - u * 0.75f},
                         {cx + side * u * 0.42f, y - u * 0.25f}},
                        L.body);
    eyes(img, cx, y - u * 0.05f, u * 0.2f, u * 0.12f, L.tier);
    img.fillPolygon(
        {{cx - u * 0.15f, y + u * 0.2f}, {cx - u * 0.05f, y + u * 0.35f}, {cx, y + u * 0.2f}},
        white);
    if (L.crowned) crown(img, cx, y - u * 0.45f, u * 0.25f);
}

void drawMushroom(Image& img, float cx, float g, float u, const CreatureLook& L) {
    // The cap begins as a whole ellipse from 1.6u down to 0.3u above the ground; the next call
    // cuts it off at 0.8u to leave a dome.
    img.shadedEllipse(cx, g - u * 0.95f, u * 0.95f, u * 0.65f, L.body);
    // This erases whatever img already holds in the area, so the stem and face must come after it.
    // The wings that drawCreature puts behind reach down to 0.855u above the ground and so stay
    // just clear of the cut.
    img.clearRect(int(cx - u) - 1, int(g - u * 0.8f), int(u * 2) + 3, int(u));
    // Starts 0.05u above the cut, so stem and cap overlap instead of leaving a seam.
    img.fillRoundRect(int(cx - u * 0.4f), int(g - u * 0.85f), int(u * 0.8f), int(u * 0.85f), 2,
                      L.belly);
    // Centres the row for any count: tier 0 puts three spots at -0.38u, 0 and 0.38u, tier 2 puts
    // five out to 0.76u on each side. Odd spots sit 0.15u lower.
    for (int i = 0, n = 3 + L.tier; i < n; ++i)  // spots spread over the cap
        img.fillEllipse(cx + (i - (n - 1) * 0.5f) * u * 0.38f, g - u * 1.25f + (i % 2) * u * 0.15f,
                        u * 0.12f, u * 0.1f, white);
    eyes(img, cx, g - u * 0.55f, u * 0.15f, u * 0.1f, L.tier);
    if (L.tier >= 1) horns(img, cx, g - u * 1.5f, u * 0.4f, u * 0.35f, L.accent);
    if (L.crowned) crown(img, cx, g - u * 1.55f, u * 0.25f);
}

void drawGhost(Image& img, float cx, float g, float u, const CreatureLook& L) {
    float y = g - u * 1.0f;
    img.shadedEllipse(cx, y - u * 0.2f, u * 0.7f, u * 0.65f, L.body);
    // Continues the dome downward from its widest line at the same 1.4u width; the extra pixel
    // makes up for truncation to int.
    img.fillRect(int(cx - u * 0.7f), int(y - u * 0.2f), int(u * 1.4f) + 1, int(u * 0.7f), L.body);
    // Four overlapping bumps centred on the rectangle's lower edge form a wavy hem. They end 0.3u
    // above the ground, so the ghost floats.
    for (int i = 0; i < 4; ++i)
        img.fillEllipse(cx - u * 0.52f + i * u * 0.35f, y + u * 0.5f, u * 0.18f, u * 0.2f, L.body);
    for (int side : {-1, 1})
        img.fillEllipse(cx + side * u * 0.8f, y + u * 0.1f, u * 0.18f, u * 0.12f, L.belly);
    eyes(img, cx, y - u * 0.25f, u * 0.25f, u * 0.15f, L.tier);
    img.fillEllipse(cx, y + u * 0.15f, u * 0.12f, u * 0.16f, ink);
    if (L.tier >= 1) horns(img, cx, y - u * 0.7f, u * 0.3f, u * 0.4f, L.accent);
    if (L.crowned) crown(img, cx, y - u * 0.8f, u * 0.28f);
}

void drawBeetle(Image& img, float cx, float g, float u, const CreatureLook& L) {
    float y = g - u * 0.65f;
    // Three legs a side, drawn first so that the shell hides their inner ends.
    for (int i = -1; i <= 1; ++i)
        for (int side : {-1, 1})
            img.line(cx + side * u * 0.4f, y + i * u * 0.25f, cx + side * u * 0.95f,
                     y + i * u * 0.3f + u * 0.3f, std::max(1.0f, u * 0.1f), ink);
    img.shadedEllipse(cx, y, u * 0.75f, u * 0.55f, L.body);
    img.line(cx, y - u * 0.5f, cx, y + u * 0.5f, 1, shade(L.body, 0.6f));
    img.shadedEllipse(cx, y - u * 0.6f, u * 0.35f, u * 0.25f, L.belly);
    // The nose horn belongs to every tier and grows with it, from 1.2u above y at tier 0 to 1.6u
    // at tier 2.
    img.fillPolygon({{cx - u * 0.08f, y - u * 0.7f},
                     {cx, y - u * (1.2f + L.tier * 0.2f)},
                     {cx + u * 0.08f, y - u * 0.7f}},
                    L.accent);
    eyes(img, cx, y - u * 0.6f, u * 0.18f, u * 0.08f, L.tier);
    if (L.crowned) crown(img, cx, y - u * 0.85f, u * 0.22f);
}

void drawBeast(Image& img, float cx, float g, float u, const CreatureLook& L) {
    float y = g - u * 0.6f;
    // The legs run from the body's middle height down to g, since y is 0.6u above it; the body
    // drawn next covers their upper part.
    for (int i = 0; i < 4; ++i)
        img.fillRect(int(cx - u * 0.6f + i * u * 0.38f), int(y), int(u * 0.2f) + 1, int(u * 0.6f),
                     shade(L.body, 0.8f));
    img.shadedEllipse(cx + u * 0.1f, y, u * 0.75f, u * 0.4f, L.body);
    img.line(cx + u * 0.8f, y - u * 0.1f, cx + u * 1.0f, y - u * 0.6f, u * 0.15f, L.body);
    // The beast stands side-on with its head to the left, so ears, eyes, horns and crown are all
    // placed from this head centre instead of cx.
    float hx = cx - u * 0.5f, hy = y - u * 0.45f;
    for (int side : {-1, 1})
        img.fillPolygon({{hx + side * u * 0.1f, hy - u * 0.2f},
                         {hx + side * u * 0.35f, hy - u * 0.75f},
                         {hx + side * u * 0.45f, hy - u * 0.1f}},
                        L.body);
    img.shadedEllipse(hx, hy, u * 0.45f, u * 0.4f, L.body);
    img.fillEllipse(hx, hy + u * 0.18f, u * 0.25f, u * 0.15f, L.belly);
    eyes(img, hx, hy - u * 0.08f, u * 0.2f, u * 0.09f, L.tier);
    if (L.tier >= 1) horns(img, hx, hy - u * 0.35f, u * 0.15f, u * 0.4f, L.accent);
    if (L.crowned) crown(img, hx, hy - u * 0.4f, u * 0.2f);
}

void drawBird(Image& img, float cx, float g, float u, const CreatureLook& L) {
    float y = g - u * 0.8f;
    img.line(cx - u * 0.15f, g - u * 0.3f, cx - u * 0.2f, g, 1, orange);
    img.line(cx + u * 0.15f, g - u * 0.3f, cx + u * 0.2f, g, 1, orange);
    // Wings appear from tier 1 on, so the top tier always has this pair and needs none from
    // drawCreature.
    if (L.tier >= 1) wings(img, cx, y - u * 0.1f, u * 0.95f, u * 0.5f, L.accent);
    img.shadedEllipse(cx, y, u * 0.6f, u * 0.55f, L.body);
    img.fillEllipse(cx, y + u * 0.2f, u * 0.35f, u * 0.28f, L.belly);
    img.fillPolygon(
        {{cx - u * 0.12f, y - u * 0.05f}, {cx + u * 0.12f, y - u * 0.05f}, {cx, y + u * 0.2f}},
        orange);
    // Three crest feathers fan out from one root just inside the top of the body.
    for (int i = -1; i <= 1; ++i)
        img.line(cx, y - u * 0.5f, cx + i * u * 0.2f, y - u * 0.85f, u * 0.1f, L.accent);
    eyes(img, cx, y - u * 0.2f, u * 0.22f, u * 0.1f, L.tier);
    if (L.crowned) crown(img, cx, y - u * 0.55f, u * 0.2f);
}

void drawGolem(Image& img, float cx, float g, float u, const CreatureLook& L) {
    // The upper parts are measured down from here and the legs up from g. The torso ends 0.4u
    // above the ground and the legs begin at 0.5u, so they overlap by 0.1u.
    float top = g - u * 1.6f;
    img.fillRect(int(cx - u * 0.55f), int(g - u * 0.5f), int(u * 0.4f), int(u * 0.5f),
                 shade(L.body, 0.8f));
    img.fillRect(int(cx + u * 0.15f), int(g - u * 0.5f), int(u * 0.4f), int(u * 0.5f),
                 shade(L.body, 0.8f));
    img.fillRoundRect(int(cx - u * 0.7f), int(top + u * 0.4f), int(u * 1.4f), int(u * 0.8f), 2,
                      L.body);
    for (int side : {-1, 1})
        img.fillRoundRect(int(cx + side * u * 0.85f - u * 0.2f), int(top + u * 0.45f),
                          int(u * 0.4f), int(u * 0.9f), 2, shade(L.body, 0.9f));
    // Head, torso, arms and legs use the body colour at 1.1, 1.0, 0.9 and 0.8 brightness, which
    // keeps the blocks apart where they touch.
    img.fillRoundRect(int(cx - u * 0.35f), int(top), int(u * 0.7f), int(u * 0.5f), 2,
                      shade(L.body, 1.1f));
    img.fillRect(int(cx - u * 0.3f), int(top + u * 0.7f), int(u * 0.6f), 1, shade(L.body, 0.6f));
    img.fillEllipse(cx, top + u * 0.85f, u * 0.15f, u * 0.15f, L.accent);
    eyes(img, cx, top + u * 0.25f, u * 0.15f, u * 0.07f, L.tier);
    if (L.tier >= 1) horns(img, cx, top, u * 0.25f, u * 0.3f, L.accent);
    if (L.crowned) crown(img, cx, top, u * 0.22f);
}

void drawImp(Image& img, float cx, float g, float u, const CreatureLook& L) {
    float y = g - u * 0.9f;
    // The span grows from 0.8u at tier 0 to 1.1u at tier 2. The wings take the accent colour, so
    // the horns further down use the belly colour and stand out from them.
    wings(img, cx, y - u * 0.2f, u * (0.8f + L.tier * 0.15f), u * 0.55f, shade(L.accent, 0.8f));
    img.line(cx + u * 0.3f, g - u * 0.3f, cx + u * 0.8f, g - u * 0.5f, 1, L.body);
    img.fillPolygon({{cx + u * 0.8f, g - u * 0.65f},
                     {cx + u * 0.95f, g - u * 0.45f},
                     {cx + u * 0.7f, g - u * 0.45f}},
                    L.body);
    img.fillRect(int(cx - u * 0.3f), int(g - u * 0.4f), int(u * 0.2f) + 1, int(u * 0.4f), L.body);
    img.fillRect(int(cx + u * 0.1f), int(g - u * 0.4f), int(u * 0.2f) + 1, int(u * 0.4f), L.body);
    img.shadedEllipse(cx, y + u * 0.15f, u * 0.4f, u * 0.4f, L.body);
    img.shadedEllipse(cx, y - u * 0.45f, u * 0.45f, u * 0.4f, L.body);
    horns(img, cx, y - u * 0.75f, u * 0.25f, u * (0.35f + L.tier * 0.1f), L.belly);
    // Even a tier 0 imp gets the brow lines of tier 1, while its mouth follows the real tier and
    // still smiles.
    eyes(img, cx, y - u * 0.5f, u * 0.18f, u * 0.1f, std::max(1, L.tier));
    mouth(img, cx, y - u * 0.25f, u * 0.15f, L.tier);
    if (L.crowned) crown(img, cx, y - u * 0.8f, u * 0.22f);
}

void drawDragon(Image& img, float cx, float g, float u, const CreatureLook& L) {
    float y = g - u * 0.7f;
    // The pair is shifted 0.1u right along with the body. At tier 2 the span is 0.9u, so the right
    // tip ends exactly 1.0u from cx.
    wings(img, cx + u * 0.1f, y - u * 0.35f, u * (0.8f + L.tier * 0.05f), u * 0.7f, L.accent);
    img.line(cx + u * 0.4f, y + u * 0.1f, cx + u * 0.95f, y - u * 0.2f, u * 0.25f, L.body);
    img.shadedEllipse(cx + u * 0.1f, y, u * 0.55f, u * 0.45f, L.body);
    img.fillEllipse(cx + u * 0.05f, y + u * 0.1f, u * 0.3f, u * 0.3f, L.belly);
    img.fillRect(int(cx - u * 0.3f), int(g - u * 0.35f), int(u * 0.22f), int(u * 0.35f), L.body);
    img.fillRect(int(cx + u * 0.25f), int(g - u * 0.35f), int(u * 0.22f), int(u * 0.35f), L.body);
    // The neck slants up and left from the body and ends inside the head ellipse, which is drawn
    // later and hides the joint.
    img.line(cx - u * 0.15f, y - u * 0.2f, cx - u * 0.45f, y - u * 0.75f, u * 0.3f, L.body);
    float hx = cx - u * 0.5f, hy = y - u * 0.85f;
    img.shadedEllipse(hx, hy, u * 0.38f, u * 0.3f, L.body);
    // A second, flatter ellipse to the left of the head makes the snout, so the dragon faces left
    // like the beast.
    img.fillEllipse(hx - u * 0.3f, hy + u * 0.08f, u * 0.22f, u * 0.15f, L.body);
    horns(img, hx, hy - u * 0.2f, u * 0.15f, u * (0.3f + L.tier * 0.1f), L.belly);
    eyes(img, hx, hy - u * 0.05f, u * 0.14f, u * 0.08f, std::max(1, L.tier));
    if (L.crowned) crown(img, hx, hy - u * 0.25f, u * 0.18f);
}

// The plans that draw wings of their own; the top tier gives the rest a pair behind.
bool hasOwnWings(BodyPlan plan) {
    // A plan whose own function calls wings must be listed here, or it gets a second pair at tier
    // 2.
    return plan == BodyPlan::kBat || plan == BodyPlan::kBird || plan == BodyPlan::kImp ||
           plan == BodyPlan::kDragon;
}

void drawBody(Image& img, BodyPlan plan, float cx, float g, float u, const CreatureLook& L) {
    // There is no default, so a plan without a case draws no body at all.
    switch (plan) {
        case BodyPlan::kSlime:
            return drawSlime(img, cx, g, u, L);
        case BodyPlan::kBat:
            return drawBat(img, cx, g, u, L);
        case BodyPlan::kMushroom:
            return drawMushroom(img, cx, g, u, L);
        case BodyPlan::kGhost:
            return drawGhost(img, cx, g, u, L);
        case BodyPlan::kBeetle:
            return drawBeetle(img, cx, g, u, L);
        case BodyPlan::kBeast:
            return drawBeast(img, cx, g, u, L);
        case BodyPlan::kBird:
            return drawBird(img, cx, g, u, L);
        case BodyPlan::kGolem:
            return drawGolem(img, cx, g, u, L);
        case BodyPlan::kImp:
            return drawImp(img, cx, g, u, L);
        case BodyPlan::kDragon:
            return drawDragon(img, cx, g, u, L);
    }
}

}  // namespace

void drawCreature(Image& img, BodyPlan plan, float cx, float g, float s, const CreatureLook& L) {
    // Bosses pass s = 1.75, which makes u 35 pixels and a slime's main ellipse about 66 pixels
    // wide.
    const float u = 20 * s;  // half a cell at full size
    // Drawn before the body so that it covers the wing roots; a darker accent sets them back.
    if (L.tier >= 2 && !hasOwnWings(plan))
        wings(img, cx, g - u * 1.1f, u * 0.9f, u * 0.7f, shade(L.accent, 0.8f));
    drawBody(img, plan, cx, g, u, L);
}

}  // namespace assetgen::art
