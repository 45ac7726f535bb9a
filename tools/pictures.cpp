/*
 * Paints the game's pictures and its icon from formulas. A shade function takes a point in design
 * units, origin in the middle and y up, and answers with a colour and whether the point is
 * covered; paintPicture asks shadePicture for several such points per texel and gathers them into
 * the image. The slot catalogue is expanded twice, into the layouts and into the painters, so one
 * slot number finds both. The icon stands outside the catalogue, and iconSvg writes it a second
 * time as vector shapes from the same constants.
 */
#include "pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#define QUORVEX_PICTURE_LAYOUT(name, frames, file, painter, frameWidth, frameHeight, unitsWidth, \
                               unitsHeight, subsamples, ...)                                     \
    {Texture##name, frameWidth, frameHeight, frames, unitsWidth, unitsHeight, subsamples},
// The catalogue's rows each end in a comma, so the icon's row can follow directly. It has to stay
// last, because iconLayout takes the final entry.
const PictureLayout pictureLayouts[PICTURE_COUNT] = {
    QUORVEX_PICTURE_SLOTS(QUORVEX_PICTURE_LAYOUT){PictureIcon, 64, 64, 1, 64, 64, 4},
};
#undef QUORVEX_PICTURE_LAYOUT

namespace {
constexpr float PI = 3.14159265358979f;
// Zero cover marks a point outside the shape; shadeMenu relies on it to tell a missed decoration
// from a hit.
const Sample EMPTY = {{0, 0, 0}, 0};
const Rgb WHITE = {1, 1, 1};

struct Vec3 {
    float x, y, z;
};

// The vector must not be zero, as its length is the divisor.
Vec3 normalize3(Vec3 v) {
    float l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
float dot3(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
// Angles are in radians; a positive one turns y towards z.
Vec3 rotateX(Vec3 v, float a) {
    float c = std::cos(a), s = std::sin(a);
    return {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
}
// A positive angle turns z towards x.
Vec3 rotateY(Vec3 v, float a) {
    float c = std::cos(a), s = std::sin(a);
    return {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
}

// Light from the upper left, a little in front.
const Vec2 LIGHT_2D = {-0.55f, 0.835f};
// Unit length makes dot3 with a unit normal a plain cosine. LIGHT_2D is written close enough to it
// already: 0.3025 + 0.6972 is 0.9997.
const Vec3 LIGHT_3D = normalize3({-0.45f, 0.6f, 0.66f});

Sample solid(Rgb c) {
    return {c, 1};
}

// A lit sphere point: diffuse, ambient, a white highlight and a cool rim.
Rgb litSurface(Rgb albedo, Vec3 n, float ambient, float shininess, float specular) {
    // n must be a unit vector. Surfaces turned away from the light get no diffuse part, just the
    // ambient share.
    float diffuse = std::max(0.0f, dot3(n, LIGHT_3D));
    // The direction halfway between the light and a viewer on the +z axis; the highlight peaks
    // where the normal matches it.
    Vec3 h = normalize3({LIGHT_3D.x, LIGHT_3D.y, LIGHT_3D.z + 1});
    float spec = std::pow(std::max(0.0f, dot3(n, h)), shininess);
    // Zero where the surface faces the viewer and 1 at the silhouette, where n.z is 0; the power
    // keeps the blue close to the edge.
    float rim = std::pow(1 - std::max(0.0f, n.z), 2.5f);
    return albedo * (ambient + 0.85f * diffuse) + WHITE * (spec * specular) +
           rgb(0.3f, 0.55f, 1.0f) * (rim * 0.3f);
}

// Outward direction of the box's distance field, for bevel lighting.
Vec2 boxNormal(Vec2 p, Vec2 half, float radius) {
    // Half the step of a central difference: the distance is sampled on both sides of p along each
    // axis, and the change gives the direction.
    const float e = 0.05f;
    Vec2 n = {sdBox(p + vec2(e, 0), half, radius) - sdBox(p - vec2(e, 0), half, radius),
              sdBox(p + vec2(0, e), half, radius) - sdBox(p - vec2(0, e), half, radius)};
    float l = length(n);
    // In the middle of a box the differences can cancel out. Up is returned then, instead of
    // dividing by zero.
    return l > 0 ? n * (1 / l) : vec2(0, 1);
}

// The rim of a bevelled slab around a face colour: a dark outline, a bevel lit
// from the upper left, then the face.
Rgb bevelled(Rgb face, Rgb base, float depth, Vec2 normal, float width) {
    // depth is measured inwards from the edge, so callers pass the negated distance. Edges facing
    // the light go up to 60% towards white, and those facing away drop to 38% of the base.
    float lit = dot(normal, LIGHT_2D);
    Rgb edge = lit > 0 ? mix(base, WHITE, 0.6f * lit) : base * (1 + 0.62f * lit);
    // With a width of 3.2 the bevel gives way to the face between depths 2.6 and 3.6. The outline
    // below it fades out by depth 1.
    Rgb c = mix(edge, face, smoothstep(width - 0.6f, width + 0.4f, depth));
    return mix(base * 0.3f, c, smoothstep(0.15f, 1.0f, depth));
}

// A raised (or, with a negative strength, sunken) panel edge on a face.
float emboss(Vec2 p, Vec2 half, float radius, float strength) {
    // The result multiplies a colour. It differs from 1 just near the panel's edge: the effect is
    // full at distance 0 and down to about 11% at distance 1.
    float d = sdBox(p, half, radius);
    float k = std::exp(-d * d / 0.45f);
    return 1 + strength * k * dot(boxNormal(p, half, radius), LIGHT_2D);
}

// count points make count - 1 segments. Fewer than two points leave the distance at 1e9, which
// reads as far away.
float polylineDistance(Vec2 p, const Vec2* points, int count) {
    float d = 1e9f;
    for (int i = 0; i + 1 < count; ++i) d = std::min(d, sdSegment(p, points[i], points[i + 1], 0));
    return d;
}

// Bricks: 0.17 x 0.07 of the 0.18 x 0.08 picture, in design units.
const Vec2 BRICK_HALF = {34, 10.5f};
const float BRICK_RADIUS = 3;

// gy runs from -1 at the brick's bottom to 1 at its top. The gloss is a level band in the upper
// half, strongest around gy 0.5, while the sheen is a diagonal one along 0.28x + y = 9. Noise then
// adds a slight grain.
Rgb glossyFace(Vec2 p, Rgb base, int seed) {
    float gy = p.y / BRICK_HALF.y;
    Rgb face = base * (0.9f + 0.12f * gy);
    float gloss = smoothstep(0.0f, 0.5f, gy) * (1 - smoothstep(0.55f, 0.9f, gy));
    face = mix(face, WHITE, 0.2f * gloss);
    float sheen = std::exp(-std::pow(p.x * 0.28f + p.y - 9, 2) / 30);
    face = mix(face, WHITE, 0.12f * sheen);
    return face * (0.96f + 0.08f * valueNoise(p.x * 0.45f, p.y * 0.45f, seed));
}

// Outside the rounded box there is nothing; inside, the negated distance serves as the bevel's
// depth.
Sample shadeBrickPlain(Vec2 p) {
    float d = sdBox(p, BRICK_HALF, BRICK_RADIUS);
    if (d > 0) return EMPTY;
    const Rgb base = {0.16f, 0.5f, 0.98f};
    Rgb face = glossyFace(p, base, 3);
    return solid(bevelled(face, base, -d, boxNormal(p, BRICK_HALF, BRICK_RADIUS), 3.2f));
}

// count says how many of the points are in use. The others are zero and would draw a line to the
// origin if they were counted.
struct Crack {
    Vec2 points[6];
    int count;
};

// These cracks share the start (-6, 3), so they read as one point of impact.
const Crack FIRST_CRACKS[] = {
    {{{-6, 3}, {-11, 6}, {-14, 5.5f}, {-19, 11}}, 4},
    {{{-6, 3}, {-3, 0}, {-4, -4}, {0, -7}, {1, -11}}, 5},
    {{{-6, 3}, {0, 5}, {4, 4}, {8, 7}}, 4},
    {{{-6, 3}, {-10, -1}, {-16, -3}}, 3},
};
// Their starts lie on the first cracks or on one another: (8, 7) and (-16, -3) are ends of first
// cracks, and (12, -2) is where the first line here stops. Moving a point in one table means
// moving its partner, or the damage comes apart.
const Crack MORE_CRACKS[] = {
    {{{8, 7}, {12, 5}, {12, -2}}, 3},
    {{{12, -2}, {17, -5}, {21, -4}, {26, -11}}, 4},
    {{{12, -2}, {16, 2}, {22, 3}, {27, 8}, {31, 7}}, 5},
    {{{12, -2}, {8, -6}, {5, -11}}, 3},
    {{{-16, -3}, {-22, -5}, {-27, -11}}, 3},
    {{{-14, 5.5f}, {-22, 4}, {-26, 6}, {-31, 3}}, 4},
};

// Frame 0 is whole, frame 1 has the first cracks, and from frame 2 on the brick has more cracks,
// soot and two missing corners.
Sample shadeBrickTough(Vec2 p, int frame) {
    const Rgb base = {0.98f, 0.58f, 0.1f};
    float chip = 1e9f;
    // The triangles reach past the 34 x 10.5 box, so the cut leaves no sliver at the corner. Below
    // frame 2, chip stays at 1e9 and the broken-edge test at the end cannot match.
    if (frame >= 2) {
        chip = std::min(sdTriangle(p, {27, 11}, {35, 11}, {35, 1}),
                        sdTriangle(p, {-35, -11}, {-24, -11}, {-35, -3}));
        if (chip < 0) return EMPTY;
    }
    float d = sdBox(p, BRICK_HALF, BRICK_RADIUS);
    if (d > 0) return EMPTY;
    Rgb face = glossyFace(p, base, 5);
    face = face * emboss(p, BRICK_HALF - vec2(6, 4.5f), 1.5f, 0.35f);
    Rgb c = bevelled(face, base, -d, boxNormal(p, BRICK_HALF, BRICK_RADIUS), 3.2f);
    if (frame == 0) return solid(c);

    // dc is the distance to the nearest crack. lip is the same for the cracks shifted right and
    // down, which puts a light line on the side of the groove that faces the light.
    float dc = 1e9f, lip = 1e9f;
    const Vec2 lipOffset = {0.6f, -0.7f};
    for (const Crack& crack : FIRST_CRACKS) {
        dc = std::min(dc, polylineDistance(p, crack.points, crack.count));
        lip = std::min(lip, polylineDistance(p - lipOffset, crack.points, crack.count));
    }
    if (frame >= 2) {
        for (const Crack& crack : MORE_CRACKS) {
            dc = std::min(dc, polylineDistance(p, crack.points, crack.count));
            lip = std::min(lip, polylineDistance(p - lipOffset, crack.points, crack.count));
        }
        float soot = fbm(p.x * 0.12f, p.y * 0.2f, 9, 3);
        c = c * (0.72f + 0.3f * soot);
    }
    float width = frame >= 2 ? 0.8f : 0.55f;
    // The order matters: soft shading around the crack, then the light lip, then the dark crack
    // over it, and last the dark rim along a chipped corner.
    c = c * (1 - 0.3f * std::exp(-dc / 1.8f));
    if (lip < width) c = mix(c, WHITE, 0.3f);
    if (dc < width) c = base * 0.2f;
    if (chip < 1.0f) c = base * 0.35f;
    return solid(c);
}

// hit tells the caller whether the rivet decides this point, either by its dome or by its shadow.
// When it is false, the returned sample is to be ignored.
Sample shadeRivet(Vec2 p, Vec2 centre, Rgb face, Rgb base, bool* hit) {
    const float r = 2.4f;
    Vec2 q = (p - centre) * (1 / r);
    float q2 = dot(q, q);
    *hit = true;
    if (q2 < 1) {
        Vec3 n = {q.x, q.y, std::sqrt(1 - q2)};
        return solid(litSurface(base * 1.05f, n, 0.25f, 24, 0.9f));
    }
    // A slightly larger circle, moved right and down. The dome was tested first, so just a
    // crescent of this shadow shows.
    Vec2 s = (p - centre - vec2(0.8f, -0.8f)) * (1 / (r + 0.3f));
    if (dot(s, s) < 1) return solid(face * 0.62f);
    *hit = false;
    return EMPTY;
}

Sample shadeBrickSteel(Vec2 p) {
    float d = sdBox(p, BRICK_HALF, BRICK_RADIUS);
    if (d > 0) return EMPTY;
    const Rgb base = {0.6f, 0.63f, 0.69f};
    float gy = p.y / BRICK_HALF.y;
    // The noise runs about 25 times faster in y than in x, which stretches it into horizontal
    // brushed streaks.
    float streak = valueNoise(p.x * 0.09f, p.y * 2.3f, 21);
    Rgb face = base * ((0.84f + 0.18f * streak) * (0.94f + 0.1f * gy));
    float band = p.x * 0.3f + p.y;
    face = mix(face, WHITE, 0.25f * std::exp(-std::pow(band - 3, 2) / 14));
    face = mix(face, WHITE, 0.12f * std::exp(-std::pow(band + 9, 2) / 6));
    face = face * emboss(p, BRICK_HALF - vec2(7.5f, 4.2f), 1.0f, -0.4f);
    const Vec2 rivets[4] = {{-29, 5.4f}, {29, 5.4f}, {-29, -5.4f}, {29, -5.4f}};
    // Rivets are tested before the bevel is applied, because they lie on top of the face.
    for (Vec2 r : rivets) {
        bool hit = false;
        Sample s = shadeRivet(p, r, face, base, &hit);
        if (hit) return s;
    }
    return solid(bevelled(face, base, -d, boxNormal(p, BRICK_HALF, BRICK_RADIUS), 3.6f));
}

// The ball: a shaded sphere with a tilted band and two spots, spun about an
// axis leaning towards the viewer. Round on a 4:3 screen, between the
// collision circle's width and height.
Sample shadeBall(Vec2 p, int frame, float radius) {
    Vec2 q = p * (1 / radius);
    float q2 = dot(q, q);
    // Leaving here for q2 of 1 or more keeps the square root below from going negative.
    if (q2 >= 1) return EMPTY;
    Vec3 n = {q.x, q.y, std::sqrt(1 - q2)};
    // One frame turns the pattern by 15 degrees, so 24 steps make a full turn. Just the colours
    // are looked up with the turned point o; the lighting keeps n, so the highlight stays still
    // while the ball spins.
    Vec3 o = rotateY(rotateX(n, -0.4f), -frame * 2 * PI / 24);
    const Vec3 bandAxis = {std::sin(0.8f), std::cos(0.8f), 0};
    // Distance from the plane through the ball's centre that the band follows: up to 0.23 is blue,
    // from there to 0.3 is its pale border.
    float b = std::fabs(dot3(o, bandAxis));
    Rgb albedo = {0.9f, 0.92f, 0.98f};
    if (b < 0.3f) albedo = b > 0.23f ? rgb(0.7f, 0.95f, 1.0f) : rgb(0.12f, 0.42f, 1.0f);
    const Vec3 spots[2] = {{0, 0, 1}, {0, 0, -1}};
    for (Vec3 s : spots) {
        // A cosine above 0.955 means within about 17 degrees of the spot's centre. The two spots
        // sit on opposite sides.
        if (dot3(o, s) > 0.955f) albedo = rgb(1.0f, 0.28f, 0.18f);
    }
    return solid(litSurface(albedo, n, 0.26f, 40, 0.9f));
}

// A line from -53.5 to 53.5 with radius 6.5 around it: the bat spans x from -60 to 60 and y from
// -4 to 9. The figures 60 and 9 in shadePaddle depend on this.
const Vec2 BAT_A = {-53.5f, 2.5f};
const Vec2 BAT_B = {53.5f, 2.5f};
const float BAT_RADIUS = 6.5f;

Rgb shadeBatBody(Vec2 q) {
    // The nearest point on the centre line gives the normal, so the bat is lit as a cylinder with
    // round ends.
    Vec2 nearest = {std::clamp(q.x, BAT_A.x, BAT_B.x), BAT_A.y};
    Vec2 l = (q - nearest) * (1 / BAT_RADIUS);
    Vec3 n = {l.x, l.y, std::sqrt(std::max(0.0f, 1 - dot(l, l)))};
    float ax = std::fabs(q.x);
    // The glowing strip and the round lamp in the middle return early, unlit; the rest goes
    // through litSurface, with dark seams from 42.5 to 44 and red ends beyond.
    if (ax < 42.5f && q.y > 6.4f) {
        float glow = smoothstep(6.4f, 8.2f, q.y);
        return mix(rgb(0.35f, 0.85f, 1.0f), rgb(0.85f, 1.0f, 1.0f), glow);
    }
    if (sdCircle(q, {0, 1.8f}, 3.0f) < 0) {
        float k = 1 - length(q - vec2(0, 1.8f)) / 3.0f;
        return mix(rgb(0.3f, 0.8f, 1.0f), WHITE, k);
    }
    Rgb albedo = {0.36f, 0.46f, 0.64f};
    if (ax > 44) albedo = rgb(1.0f, 0.28f, 0.12f);
    if (ax > 42.5f && ax <= 44) albedo = rgb(0.22f, 0.24f, 0.3f);
    Rgb c = litSurface(albedo, n, 0.3f, 30, 0.55f);
    if (ax > 44) c = c + rgb(0.25f, 0.05f, 0.0f) * smoothstep(52, 58, ax);
    return c;
}

// A thruster flame below the bat, swept back by the motion m.
float flameIntensity(Vec2 q, Vec2 origin, int m) {
    // Points down, and sideways against the motion. The flame is 11 units long at rest and 19 at m
    // = 2 or -2.
    Vec2 axis = {-m * 0.55f, -1};
    axis = axis * (1 / length(axis));
    float len = 11 + 4.0f * std::abs(m);
    Vec2 r = q - origin;
    float t = dot(r, axis) / len;
    if (t < 0 || t > 1) return 0;
    // Position across the flame, 1 at its edge. The edge narrows towards the tip, and the added
    // 0.01 keeps the divisor above zero there.
    float across = (r.x * axis.y - r.y * axis.x) / (4.4f * std::pow(1 - t, 0.55f) + 0.01f);
    // Greatest at the nozzle, 0 at the tip and at the sides, negative beyond them. Callers have to
    // compare it with a threshold.
    return (1 - t) * (1 - across * across);
}

Sample shadePaddle(Vec2 p, int frame) {
    int m = frame - 2;  // -2 fast left .. 2 fast right
    int speed = std::abs(m);
    // The side that trails: right when moving left. At rest the value has no effect, since it is
    // used just where speed is above 0.
    float trailSide = m < 0 ? 1.0f : -1.0f;
    // The bat leans: its lower part lags behind the bouncing edge.
    Vec2 q = {p.x + m * 0.13f * (9 - p.y), p.y};

    // The tests run from front to back and the first match wins: body, nozzles and flames,
    // after-image, speed lines.
    float body = sdSegment(q, BAT_A, BAT_B, BAT_RADIUS);
    if (body < 0) {
        Rgb c = shadeBatBody(q);
        if (speed > 0) {
            const float rows[3] = {6.2f, 2.5f, -1.2f};
            // Two streaks at speed 1 and three at speed 2. rows has three entries, so frame must
            // stay within 0..4. They begin 38 units out at speed 1 and 16 at speed 2.
            for (int i = 0; i < speed + 1; ++i) {
                float along = q.x * trailSide;
                if (std::fabs(q.y - rows[i]) < 0.45f && along > 60 - 22.0f * speed)
                    c = mix(c, rgb(0.8f, 0.95f, 1.0f), 0.3f);
            }
        }
        return solid(c);
    }
    for (float side : {-28.0f, 28.0f}) {
        float nozzle = sdBox(q - vec2(side, -5.2f), {3.6f, 1.9f}, 0.8f);
        if (nozzle < 0) {
            float shade = 0.75f + 0.5f * smoothstep(-1.9f, 1.9f, q.y + 5.2f);
            return solid(rgb(0.3f, 0.33f, 0.4f) * shade);
        }
        float flame = flameIntensity(q, {side, -7.0f}, m);
        // Weaker values count as outside the flame. The two colour ramps meet at 0.5 in the same
        // light blue, so no seam shows.
        if (flame > 0.1f) {
            Rgb c =
                flame > 0.5f
                    ? mix(rgb(0.4f, 0.85f, 1.0f), rgb(0.92f, 1.0f, 1.0f), (flame - 0.5f) / 0.5f)
                    : mix(rgb(0.15f, 0.28f, 0.85f), rgb(0.4f, 0.85f, 1.0f), (flame - 0.1f) / 0.4f);
            return solid(c);
        }
    }
    if (speed > 0) {
        // An after-image of the trailing end and speed lines behind it.
        float shift = 4.5f * speed;
        // The bat's outline shifted 4.5 units per speed step towards the trailing side; the along
        // test keeps its leading half from showing.
        float ghost = sdSegment(q - vec2(trailSide * shift, 0), BAT_A, BAT_B, BAT_RADIUS);
        float along = p.x * trailSide;
        if (ghost < 0 && along > 0) {
            float fade = 1 - smoothstep(60, 60 + shift + 1, along);
            return solid(mix(rgb(0.25f, 0.2f, 0.35f), rgb(0.75f, 0.3f, 0.25f), fade));
        }
        const float rows[3] = {6.2f, 2.5f, -1.2f};
        for (int i = 0; i < speed + 1; ++i) {
            // At speed 2 the lines end at 70, 72 and 74, one row after another, and they change
            // colour towards their ends.
            float reach = 62 + 4.0f * speed;
            if (std::fabs(p.y - rows[i]) < 0.5f && along > 58 && along < reach + 2 * i)
                return solid(mix(rgb(0.6f, 0.9f, 1.0f), rgb(0.2f, 0.4f, 0.8f),
                                 (along - 58) / (reach + 2 * i - 58)));
        }
    }
    return EMPTY;
}

// A capsule 28 units wide and 16 high, with light caps beyond 9.4 and a dark ring next to them.
Sample shadeBonus(Vec2 p, bool fast) {
    const Vec2 a = {-6, 0}, b = {6, 0};
    const float r = 8;
    if (sdSegment(p, a, b, r) > 0) return EMPTY;
    Vec2 c = {std::clamp(p.x, a.x, b.x), 0};
    Vec2 l = (p - c) * (1 / r);
    Vec3 n = {l.x, l.y, std::sqrt(std::max(0.0f, 1 - dot(l, l)))};
    Rgb body = fast ? rgb(1.0f, 0.3f, 0.08f) : rgb(0.12f, 0.52f, 1.0f);
    float ax = std::fabs(p.x);
    Rgb albedo = body;
    if (ax > 9.4f) albedo = rgb(0.8f, 0.82f, 0.88f);
    if (ax > 8.4f && ax <= 9.4f) albedo = rgb(0.2f, 0.2f, 0.26f);

    // The arrow is defined pointing up. Mirroring y turns it down for the slow bonus, so both
    // share one shape.
    float flip = fast ? 1.0f : -1.0f;
    Vec2 s = {p.x, p.y * flip};
    float arrow = std::min(sdTriangle(s, {-4.6f, -0.2f}, {4.6f, -0.2f}, {0, 5.6f}),
                           sdBox(s - vec2(0, -3.2f), {1.7f, 3.0f}, 0.3f));
    // The arrow is lit with the capsule's own normal and so appears printed on it. Its dark
    // outline is the next 0.9 units outside it.
    if (arrow < 0) return solid(litSurface(rgb(1.0f, 0.98f, 0.9f), n, 0.55f, 30, 0.6f));
    if (arrow < 0.9f) return solid(body * 0.3f);
    return solid(litSurface(albedo, n, 0.3f, 30, 0.9f));
}

Rgb fireRamp(float h) {
    const Rgb stops[5] = {{0.38f, 0.08f, 0.06f},
                          {0.92f, 0.26f, 0.05f},
                          {1.0f, 0.6f, 0.1f},
                          {1.0f, 0.9f, 0.45f},
                          {1.0f, 1.0f, 0.92f}};
    const float at[5] = {0.0f, 0.3f, 0.55f, 0.8f, 1.0f};
    // Clamped first, so the stop search ends inside the table. A heat of 0.4 falls between the
    // stops at 0.3 and 0.55 and mixes their colours at 0.4.
    h = clamp01(h);
    for (int i = 0; i < 4; ++i) {
        if (h <= at[i + 1]) return mix(stops[i], stops[i + 1], (h - at[i]) / (at[i + 1] - at[i]));
    }
    return stops[4];
}

Sample shadeExplosion(Vec2 p, int frame) {
    // Time from 0 to 1, reaching 1 at frame 7.
    float t = frame / 7.0f;
    // Embers flung outwards, drawn over the fire.
    if (frame >= 1) {
        // Sixteen directions 22.5 degrees apart, shifted a little by a hash of k. The hashes do
        // not depend on the frame, so an ember keeps its direction and speed through the
        // animation. The path is much wider than high, like the brick that bursts.
        for (int k = 0; k < 16; ++k) {
            float angle = k * 2 * PI / 16 + (hash2(k, 1, 77) - 0.5f) * 0.35f;
            float v = 0.7f + 0.6f * hash2(k, 2, 77);
            Vec2 e = {std::cos(angle) * (8 + 34 * t * v), std::sin(angle) * (3 + 11 * t * v)};
            float size = 1.5f * (1 - 0.55f * t);
            if (length(p - e) < size) {
                return solid(mix(rgb(1.0f, 0.95f, 0.6f), rgb(1.0f, 0.45f, 0.1f), t));
            }
        }
    }
    // A flat shock ring, 33% as high as wide. Its horizontal radius grows to about 29 units at
    // frame 3.
    if (frame >= 1 && frame <= 3) {
        float rx = 12 + 40 * t;
        float e = length({p.x / rx, p.y / (0.33f * rx)});
        if (std::fabs(e - 1) < 0.035f) {
            return solid(mix(rgb(1.0f, 0.85f, 0.6f), rgb(0.85f, 0.35f, 0.15f), t * 2));
        }
    }
    // The first frame is a flash with a round core and tapering rays, 26 units long across and 10
    // up and down. Points that miss both fall through to the fire.
    if (frame == 0) {
        float core = length({p.x / 9, p.y / 6});
        bool ray = std::fabs(p.y) < 1.0f * (1 - std::fabs(p.x) / 26) ||
                   std::fabs(p.x) < 0.8f * (1 - std::fabs(p.y) / 10);
        if (core < 1) return solid(mix(WHITE, rgb(1.0f, 0.8f, 0.35f), core * core));
        if (ray) return solid(rgb(1.0f, 0.93f, 0.65f));
    }
    struct Blob {
        float x, y, scale;
    };
    const Blob blobs[5] = {
        {-20, 0.5f, 1.0f}, {0, 1.5f, 1.2f}, {19, -0.5f, 1.0f}, {-9, -2.5f, 0.8f}, {10, 3, 0.8f}};
    // Grows from 0.3 to 1.2, so a blob of scale 1 goes from a radius of 3 to 12 units.
    float growth = 0.3f + 0.9f * std::pow(t, 0.7f);
    // 1 at a blob's centre and 0 at its edge. Taking the maximum merges the five blobs into one
    // cloud.
    float density = -1e9f;
    for (const Blob& b : blobs) {
        float r = 10 * b.scale * growth;
        float dd = length({(p.x - b.x) / r, (p.y - b.y) / (0.8f * r)});
        density = std::max(density, 1 - dd);
    }
    // The noise moves with the frame, which makes the ragged edge change from one picture to the
    // next.
    density += (fbm(p.x * 0.18f + frame * 1.3f, p.y * 0.25f, 41, 3) - 0.5f) * 0.55f;
    // Rises from 0.08 to 0.63, so the thin parts vanish first and the cloud breaks up.
    float threshold = 0.08f + 0.55f * std::pow(t, 1.5f);
    if (density <= threshold) return EMPTY;
    // The factor falls from 1.3 to 0.15 over the animation. Cooling parts slide down fireRamp and
    // then blend into smoke.
    float heat = density * (1.3f - 1.15f * t);
    Rgb c = fireRamp(heat);
    Rgb smoke = rgb(0.4f, 0.34f, 0.38f) * (0.65f + 0.5f * density);
    c = mix(c, smoke, smoothstep(0.4f, 0.95f, t) * (1 - clamp01(heat * 1.6f)));
    if (luminance(c) < 0.1f) return EMPTY;
    return solid(c);
}

// Seven letters, each seven rows of five cells; '#' is a lit cell.
const char* const TITLE_GLYPHS[7][7] = {
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // O
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."},  // V
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"},  // X
};
// Each lit cell of the title is a little brick.
const float CELL_W = 16, CELL_H = 12;
// Six columns per letter less the last gap make 41 cells, or 656 units, so starting at -328
// centres the title. Seven rows bring its bottom to 174. A change of cell size or letters means
// working out TITLE_LEFT again.
const float TITLE_LEFT = -328, TITLE_TOP = 258;

// The sixth column of each letter is the gap. Negative columns need their own test, because -3 / 6
// is 0 in C++ and would pass as the first letter with a negative index.
bool titleCellLit(int column, int row) {
    if (row < 0 || row >= 7 || column < 0) return false;
    int letter = column / 6, inLetter = column % 6;
    if (letter >= 7 || inLetter == 5) return false;
    return TITLE_GLYPHS[letter][row][inLetter] == '#';
}

// Distance to the nearest lit cell's brick, and that brick's own shading.
float titleDistance(Vec2 p, int* hitColumn, int* hitRow, Vec2* local) {
    // floor, not a plain cast, so points left of or above the title get negative cells instead of
    // cell 0.
    int column = static_cast<int>(std::floor((p.x - TITLE_LEFT) / CELL_W));
    int row = static_cast<int>(std::floor((TITLE_TOP - p.y) / CELL_H));
    float best = 1e9f;
    // A brick outside this search is at least 3.5 x 12 - 5.1 = 36.9 units away, past the 28 where
    // the menu's glow ends. With no lit cell in reach the result is 1e9 and the outputs are left
    // as they were.
    for (int dr = -3; dr <= 3; ++dr) {
        for (int dc = -3; dc <= 3; ++dc) {
            if (!titleCellLit(column + dc, row + dr)) continue;
            Vec2 centre = {TITLE_LEFT + (column + dc + 0.5f) * CELL_W,
                           TITLE_TOP - (row + dr + 0.5f) * CELL_H};
            float d = sdBox(p - centre, {7.1f, 5.1f}, 1.6f);
            if (d < best) {
                best = d;
                *hitColumn = column + dc;
                *hitRow = row + dr;
                *local = p - centre;
            }
        }
    }
    return best;
}

Rgb shadeTitleCell(Vec2 local, int column, int row) {
    // A sunset gradient from gold at the top to rose at the bottom.
    float v = row / 6.0f + (local.y / CELL_H) * -0.12f;
    // Two ramps that meet in orange at v = 0.5, the centre of the fourth row. The hash then gives
    // each brick a slightly different brightness.
    Rgb base = v < 0.5f ? mix(rgb(1.0f, 0.88f, 0.35f), rgb(1.0f, 0.52f, 0.16f), v * 2)
                        : mix(rgb(1.0f, 0.52f, 0.16f), rgb(0.95f, 0.22f, 0.42f), v * 2 - 1);
    base = base * (0.94f + 0.1f * hash2(column, row, 5));
    const Vec2 half = {7.1f, 5.1f};
    float d = sdBox(local, half, 1.6f);
    float gy = local.y / half.y;
    Rgb face = mix(base * (0.92f + 0.1f * gy), WHITE, 0.22f * smoothstep(0.1f, 0.7f, gy));
    return bevelled(face, base, -d, boxNormal(local, half, 1.6f), 1.8f);
}

Rgb starfield(Vec2 p) {
    const float cell = 13;
    int cx = static_cast<int>(std::floor(p.x / cell)),
        cy = static_cast<int>(std::floor(p.y / cell));
    Rgb sum = {0, 0, 0};
    // A cell holds at most one star, placed anywhere inside it. Its glow can cross the border, so
    // the eight neighbours are added in as well.
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            int x = cx + dx, y = cy + dy;
            float h = hash2(x, y, 12);
            // The hash of the cell decides whether it has a star. Position, brightness and tint
            // use other last arguments, so they vary separately.
            if (h > 0.16f) continue;
            Vec2 centre = {(x + hash2(x, y, 13)) * cell, (y + hash2(x, y, 14)) * cell};
            float bright = 0.25f + 0.75f * std::pow(hash2(x, y, 15), 3.0f);
            float size = 0.45f + 0.9f * bright;
            Vec2 r = p - centre;
            float d2 = dot(r, r);
            float k = bright * std::exp(-d2 / (size * size));
            // The few cells with the lowest hashes also get a cross of two thin, long rays.
            if (h < 0.006f) {
                k += 0.5f * bright * std::exp(-std::fabs(r.x) * 0.9f - r.y * r.y * 3.0f) +
                     0.5f * bright * std::exp(-std::fabs(r.y) * 0.9f - r.x * r.x * 3.0f);
            }
            float tint = hash2(x, y, 16);
            Rgb color = tint < 0.3f ? rgb(0.7f, 0.8f, 1.0f)
                                    : (tint > 0.85f ? rgb(1.0f, 0.85f, 0.65f) : WHITE);
            sum = sum + color * k;
        }
    }
    return sum;
}

// angle is in radians, and dim scales the brick's colour so that it stays behind the title.
struct Decoration {
    float x, y, angle;
    BrickType type;
    float dim;
};
// Where two of them overlap, the earlier entry is in front, because shadeMenu stops at the first
// hit.
const Decoration DECORATIONS[] = {
    {-318, 92, 0.22f, BrickPlain, 0.8f},   {-352, 18, -0.16f, BrickTough, 0.72f},
    {-268, -22, 0.42f, BrickSteel, 0.62f}, {322, 70, -0.3f, BrickTough, 0.78f},
    {262, 116, 0.12f, BrickPlain, 0.6f},   {350, -8, 0.18f, BrickPlain, 0.68f},
    {-246, 118, -0.45f, BrickTough, 0.5f},
};

Sample shadeDecorationBrick(Vec2 p, const Decoration& deco) {
    // The point is turned back into the brick's own axes, so the ordinary brick shaders can be
    // used unchanged. Their light turns with the brick.
    Vec2 local = rotate(p - vec2(deco.x, deco.y), -deco.angle);
    if (sdBox(local, BRICK_HALF, BRICK_RADIUS) > 0) return EMPTY;
    Sample s = deco.type == BrickPlain   ? shadeBrickPlain(local)
               : deco.type == BrickTough ? shadeBrickTough(local, 0)
                                         : shadeBrickSteel(local);
    s.color = s.color * deco.dim;
    return s;
}

Rgb menuBackdrop(Vec2 p) {
    float ny = p.y / 300;
    Rgb c = mix(rgb(0.07f, 0.035f, 0.14f), rgb(0.012f, 0.02f, 0.075f), smoothstep(-0.9f, 0.9f, ny));
    // A quiet nebula, fainter behind the middle panel.
    float n1 = fbm(p.x / 190 + 4.2f, p.y / 190, 7, 5);
    // This second noise picks the nebula's colour, while the first one decides where there is
    // cloud at all.
    float n2 = fbm(p.x / 95 + 3, p.y / 95, 11, 4);
    float cloud = smoothstep(0.42f, 0.85f, n1);
    Rgb tone = mix(rgb(0.05f, 0.24f, 0.34f), rgb(0.3f, 0.08f, 0.32f), smoothstep(0.3f, 0.7f, n2));
    // 1 on the edge of a 440 x 330 panel in the middle. Inside 0.7 of it the nebula is held to 35%
    // and the stars to about 71%, and both reach full strength at 1.15.
    float panel = std::max(std::fabs(p.x) / 220, std::fabs(p.y) / 165);
    float calm = 0.35f + 0.65f * smoothstep(0.7f, 1.15f, panel);
    c = c + tone * (0.55f * cloud * calm);
    c = c + starfield(p) * (0.55f + 0.45f * calm);

    // A planet rising at the bottom, its dark side under the lower buttons and the footer.
    const Vec2 centre = {0, -1500};
    // With the centre at y = -1500 the horizon peaks at -186 and drops to about -248 at x = 400, a
    // shallow arc.
    const float radius = 1314;
    float d = length(p - centre) - radius;
    // Above the horizon two halos are added to the sky, a blue one that fades fast and a wide
    // violet one.
    if (d > 0) {
        c = c + rgb(0.2f, 0.45f, 1.0f) * (0.45f * std::exp(-d / 16)) +
            rgb(0.35f, 0.15f, 0.6f) * (0.18f * std::exp(-d / 60));
        return c;
    }
    Vec2 r = p - centre;
    float latitude = std::atan2(r.y, r.x);
    // Angle and depth are the noise coordinates, so the bands follow the curve of the planet.
    float bands = fbm(latitude * 60, -d / 40, 31, 4);
    Rgb surface = mix(rgb(0.035f, 0.04f, 0.09f), rgb(0.08f, 0.06f, 0.15f), bands);
    // d is negative from here on, so both terms are strongest at the horizon and fade with depth.
    float limb = std::exp(d / 5);
    float atmosphere = std::exp(d / 28);
    float sunlit = smoothstep(120, -420, p.x);
    surface = surface * (0.8f + 0.5f * sunlit);
    return surface + rgb(0.3f, 0.65f, 1.0f) * (0.8f * limb) +
           rgb(0.15f, 0.3f, 0.7f) * (0.25f * atmosphere);
}

Sample shadeMenu(Vec2 p) {
    int column = 0, row = 0;
    Vec2 local = {0, 0};
    // Skips the costly title search for the lower screen. Nothing is lost: the title ends at 174,
    // its glow 28 units lower, and the line lies at 160.
    bool nearTitle = p.y > 60;
    float d = nearTitle ? titleDistance(p, &column, &row, &local) : 1e9f;
    // The title comes first, then the decorations, then the backdrop with the title's shadow and
    // glow.
    if (d < 0) return solid(shadeTitleCell(local, column, row));
    for (const Decoration& deco : DECORATIONS) {
        Sample s = shadeDecorationBrick(p, deco);
        if (s.cover > 0) return s;
    }
    Rgb c = menuBackdrop(p);
    if (!nearTitle) return solid(c);
    int sc = 0, sr = 0;
    Vec2 sl = {0, 0};
    // Looks up and to the left for a title brick, which drops the shadow 5 units right and 5 down.
    // The cell found is not needed.
    if (titleDistance(p + vec2(-5, 5), &sc, &sr, &sl) < 0) c = c * 0.35f;
    // The glow search reaches three cells; the glow is gone before that.
    float glow = std::exp(-std::max(d, 0.0f) / 9) * (1 - smoothstep(18, 28, d));
    c = c + rgb(0.55f, 0.15f, 0.45f) * (0.45f * glow);
    float line = std::fabs(p.y - 160);
    if (line < 1.2f) c = mix(c, rgb(0.5f, 0.9f, 1.0f), 1 - smoothstep(150, 300, std::fabs(p.x)));
    return solid(c);
}

// The icon: a rounded dark tile with rows of bricks, a ball and the bat, in
// design units of a 64 x 64 square centred on the origin, y up. The painted
// sizes and the scalable one share these figures.
constexpr float ICON_TILE_HALF = 31, ICON_TILE_RADIUS = 11;
const Rgb ICON_SKY_LOW = {0.16f, 0.06f, 0.3f}, ICON_SKY_HIGH = {0.03f, 0.05f, 0.16f};
const Rgb ICON_RIM = {0.5f, 0.4f, 0.9f};
const Vec2 ICON_BRICK_HALF = {6.2f, 2.6f};
constexpr float ICON_BRICK_RADIUS = 1.2f;
const Rgb ICON_BRICK_ROWS[3] = {{1.0f, 0.58f, 0.1f}, {0.16f, 0.5f, 0.98f}, {0.6f, 0.63f, 0.69f}};
const Vec2 ICON_BALL = {4, -5};
constexpr float ICON_BALL_RADIUS = 6.5f;
const Rgb ICON_BALL_WHITE = {0.9f, 0.92f, 0.98f}, ICON_BALL_STRIPE = {0.12f, 0.42f, 1.0f};
const Rgb ICON_TRAIL = {0.5f, 0.8f, 1.0f};
constexpr float ICON_BAT_Y = -22, ICON_BAT_HALF = 12, ICON_BAT_RADIUS = 3.2f, ICON_BAT_CAP = 10;
const Rgb ICON_BAT_BODY = {0.36f, 0.46f, 0.64f}, ICON_BAT_ENDS = {1.0f, 0.28f, 0.12f};
const Rgb ICON_BAT_TOP = {0.5f, 0.95f, 1.0f};

// The third row keeps only its outer bricks.
bool iconBrickAt(int row, int column, Vec2* centre) {
    // On false, centre is left unset, so callers have to skip the brick. Columns lie at x = -21,
    // -7, 7 and 21, rows at y = 21, 14 and 7.
    if (row == 2 && (column == 1 || column == 2)) return false;
    *centre = {-21 + column * 14.0f, 21 - row * 7.0f};
    return true;
}

Vec2 iconTrail(int k) {
    // Steps back down and to the left of the ball: k = 1 is (-0.5, -8.2) and k = 3 is (-9.5,
    // -14.6).
    return ICON_BALL + vec2(-4.5f * k, -3.2f * k);
}

Sample shadeIcon(Vec2 p) {
    float tile = sdBox(p, {ICON_TILE_HALF, ICON_TILE_HALF}, ICON_TILE_RADIUS);
    if (tile > 0) return EMPTY;
    Rgb c = mix(ICON_SKY_LOW, ICON_SKY_HIGH, smoothstep(-32, 32, p.y));
    // Four times the scale packs the stars closer, to suit a tile of 62 units.
    c = c + starfield(p * 4.0f) * 0.6f;
    if (tile > -1.5f) c = ICON_RIM;
    // Bricks and ball return at once. The trail merely tints c, so the bat, tested after it,
    // covers it.
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            Vec2 centre;
            if (!iconBrickAt(row, column, &centre)) continue;
            float d = sdBox(p - centre, ICON_BRICK_HALF, ICON_BRICK_RADIUS);
            if (d < 0) {
                Rgb base = ICON_BRICK_ROWS[row];
                Rgb face = base * (0.95f + 0.1f * (p.y - centre.y) / ICON_BRICK_HALF.y);
                return solid(bevelled(face, base, -d,
                                      boxNormal(p - centre, ICON_BRICK_HALF, ICON_BRICK_RADIUS),
                                      1.3f));
            }
        }
    }
    Vec2 q = (p - ICON_BALL) * (1 / ICON_BALL_RADIUS);
    if (dot(q, q) < 1) {
        Vec3 n = {q.x, q.y, std::sqrt(1 - dot(q, q))};
        Rgb albedo =
            std::fabs(q.x * 0.7f + q.y * 0.7f) < 0.25f ? ICON_BALL_STRIPE : ICON_BALL_WHITE;
        return solid(litSurface(albedo, n, 0.26f, 40, 0.9f));
    }
    for (int k = 1; k <= 3; ++k) {
        // Radii 3.2, 2.2 and 1.2 with weaker and weaker tint. The discs blend towards one colour,
        // so their order makes no difference where they overlap.
        if (length(p - iconTrail(k)) < 4.2f - k) c = mix(c, ICON_TRAIL, 0.5f - 0.12f * k);
    }
    float bat =
        sdSegment(p, {-ICON_BAT_HALF, ICON_BAT_Y}, {ICON_BAT_HALF, ICON_BAT_Y}, ICON_BAT_RADIUS);
    if (bat < 0) {
        float ax = std::fabs(p.x);
        Rgb albedo = ax > ICON_BAT_CAP ? ICON_BAT_ENDS : ICON_BAT_BODY;
        if (p.y > ICON_BAT_Y + 2 && ax < ICON_BAT_CAP) albedo = ICON_BAT_TOP;
        float v = (p.y - ICON_BAT_Y) / ICON_BAT_RADIUS;
        return solid(albedo * (0.8f + 0.35f * v));
    }
    return solid(c);
}

// The catalogue's painters: one frame of a slot's picture, at a point in
// design units.
Sample paintPaddle(Vec2 p, int frame) {
    return shadePaddle(p, frame);
}
Sample paintBall(Vec2 p, int frame) {
    // 10.5 is the ball's radius in design units.
    return shadeBall(p, frame, 10.5f);
}
Sample paintBrickPlain(Vec2 p, int) {
    return shadeBrickPlain(p);
}
Sample paintBrickTough(Vec2 p, int frame) {
    return shadeBrickTough(p, frame);
}
Sample paintBrickSteel(Vec2 p, int) {
    return shadeBrickSteel(p);
}
Sample paintBonusSlow(Vec2 p, int) {
    return shadeBonus(p, false);
}
Sample paintBonusFast(Vec2 p, int) {
    return shadeBonus(p, true);
}
Sample paintExplosion(Vec2 p, int frame) {
    return shadeExplosion(p, frame);
}
Sample paintMenu(Vec2 p, int) {
    return shadeMenu(p);
}

using Painter = Sample (*)(Vec2 p, int frame);
#define QUORVEX_PAINTER(name, frames, file, painter, ...) painter,
// The null entry for slot 0 lets a slot number index the table directly.
constexpr Painter painters[TEXTURE_SLOT_COUNT] = {nullptr, QUORVEX_PICTURE_SLOTS(QUORVEX_PAINTER)};
#undef QUORVEX_PAINTER

Sample shadePicture(int slot, int frame, Vec2 p) {
    // The icon has no entry in painters, so it is handled before the range test. That test also
    // keeps slot 0 from calling the null pointer.
    if (slot == PictureIcon) return shadeIcon(p);
    if (slot > 0 && slot < TEXTURE_SLOT_COUNT) return painters[slot](p, frame);
    return EMPTY;
}
}  // namespace

// Changes the resolution but not the 64 x 64 design units, so the drawing stays the same. A 16
// pixel icon takes 16 x 16 samples a pixel; from 64 up it is 4 x 4. size must be above 0.
PictureLayout iconLayout(int size) {
    PictureLayout layout = pictureLayouts[PICTURE_COUNT - 1];
    layout.frameWidth = layout.frameHeight = size;
    // Small sizes take more samples a pixel, so they are as smooth.
    layout.subsamples = std::max(4, 256 / size);
    return layout;
}

Image paintPicture(const PictureLayout& layout) {
    // The frames lie side by side in one row.
    Image image = makeImage(layout.frameWidth * layout.frames, layout.frameHeight);
    int n = layout.subsamples;
    for (int frame = 0; frame < layout.frames; ++frame) {
        FrameGrid grid =
            frameOf(image, frame, layout.frames, layout.unitsWidth, layout.unitsHeight);
        for (int py = 0; py < grid.texHeight; ++py) {
            for (int px = 0; px < grid.texWidth; ++px) {
                Accum accum = {};
                // s counts through the n x n sample points of a texel, so the time taken grows
                // with the square of subsamples.
                for (int s = 0; s < n * n; ++s) {
                    Vec2 p = subsamplePoint(grid, px, py, s, n);
                    addSample(&accum, shadePicture(layout.slot, frame, p));
                }
                if (layout.slot == PictureIcon)
                    storeTexelSoft(&image, grid, px, py, accum);
                else
                    storeTexel(&image, grid, px, py, accum);
            }
        }
    }
    return image;
}

namespace {
std::string svgColour(Rgb c) {
    // Clamping limits a channel to two hex digits, so the text fits its 8 bytes with the
    // terminator. ICON_TRAIL, for one, becomes #80ccff.
    auto channel = [](float v) { return static_cast<int>(std::lround(clamp01(v) * 255)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

// Design units (y up, origin in the middle) to SVG's (y down, origin top left).
float svgX(float x) {
    return x + 32;
}
float svgY(float y) {
    // The bat's y of -22 becomes 54, near the bottom of the SVG.
    return 32 - y;
}

// The attribute lets the compiler check the arguments against the format, as it does for printf.
void svgAppend(std::string* svg, const char* format, ...) __attribute__((format(printf, 2, 3)));
void svgAppend(std::string* svg, const char* format, ...) {
    // A piece longer than 511 characters is cut off here, so the SVG has to be written in pieces
    // shorter than that.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    *svg += line;
}
}  // namespace

// SVG paints later elements over earlier ones, so the order runs from back to front: tile, bricks,
// trail, ball, bat. shadeIcon reaches the same layering by returning early.
std::string iconSvg() {
    std::string svg;
    svgAppend(&svg,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" "
              "viewBox=\"0 0 64 64\">\n<defs>\n"
              "<linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
              "<stop offset=\"0\" stop-color=\"%s\"/><stop offset=\"1\" stop-color=\"%s\"/>"
              "</linearGradient>\n",
              svgColour(ICON_SKY_HIGH).c_str(), svgColour(ICON_SKY_LOW).c_str());
    // Replaces the computed lighting with a gradient centred up and to the left. The stripe is
    // left out of this version.
    svgAppend(&svg,
              "<radialGradient id=\"ball\" cx=\"0.3\" cy=\"0.3\" r=\"0.8\">"
              "<stop offset=\"0\" stop-color=\"#ffffff\"/>"
              "<stop offset=\"0.45\" stop-color=\"%s\"/>"
              "<stop offset=\"1\" stop-color=\"%s\"/></radialGradient>\n</defs>\n",
              svgColour(ICON_BALL_WHITE).c_str(), svgColour(ICON_BALL_WHITE * 0.35f).c_str());
    float side = 2 * ICON_TILE_HALF;
    // A stroke straddles its outline, so the rectangle is inset by half of the 1.5 width: it
    // starts at 1.75 and is 60.5 wide, and its outer edge falls on the tile's.
    svgAppend(&svg,
              "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"url(#sky)\" "
              "stroke=\"%s\" stroke-width=\"1.5\"/>\n",
              svgX(-ICON_TILE_HALF) + 0.75f, svgY(ICON_TILE_HALF) + 0.75f, side - 1.5f, side - 1.5f,
              ICON_TILE_RADIUS - 0.75f, svgColour(ICON_RIM).c_str());
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            Vec2 centre;
            if (!iconBrickAt(row, column, &centre)) continue;
            Rgb base = ICON_BRICK_ROWS[row];
            // Inset by 0.4 for the 0.8 stroke, for the same reason as the tile.
            svgAppend(&svg,
                      "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" "
                      "fill=\"%s\" stroke=\"%s\" stroke-width=\"0.8\"/>\n",
                      svgX(centre.x - ICON_BRICK_HALF.x) + 0.4f,
                      svgY(centre.y + ICON_BRICK_HALF.y) + 0.4f, 2 * ICON_BRICK_HALF.x - 0.8f,
                      2 * ICON_BRICK_HALF.y - 0.8f, ICON_BRICK_RADIUS, svgColour(base).c_str(),
                      svgColour(base * 0.55f).c_str());
        }
    }
    for (int k = 3; k >= 1; --k) {
        Vec2 trail = iconTrail(k);
        // Radius and opacity repeat the figures in shadeIcon and have to change together with
        // them.
        svgAppend(&svg, "<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"%s\" opacity=\"%g\"/>\n",
                  svgX(trail.x), svgY(trail.y), 4.2f - k, svgColour(ICON_TRAIL).c_str(),
                  0.5f - 0.12f * k);
    }
    svgAppend(&svg, "<circle cx=\"%g\" cy=\"%g\" r=\"%g\" fill=\"url(#ball)\"/>\n",
              svgX(ICON_BALL.x), svgY(ICON_BALL.y), ICON_BALL_RADIUS);
    // The bat's round ends extend past its centre line, so the rectangle starts at -15.2 and is
    // 30.4 wide.
    float batLeft = -ICON_BAT_HALF - ICON_BAT_RADIUS,
          batWidth = 2 * (ICON_BAT_HALF + ICON_BAT_RADIUS);
    // A rounded bar in the colour of the ends, the body over its middle, and a top strip 1.2 high,
    // which matches the p.y test in shadeIcon.
    svgAppend(&svg,
              "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\" fill=\"%s\"/>\n"
              "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"%s\"/>\n"
              "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" fill=\"%s\"/>\n",
              svgX(batLeft), svgY(ICON_BAT_Y + ICON_BAT_RADIUS), batWidth, 2 * ICON_BAT_RADIUS,
              ICON_BAT_RADIUS, svgColour(ICON_BAT_ENDS * 0.9f).c_str(), svgX(-ICON_BAT_CAP),
              svgY(ICON_BAT_Y + ICON_BAT_RADIUS), 2 * ICON_BAT_CAP, 2 * ICON_BAT_RADIUS,
              svgColour(ICON_BAT_BODY).c_str(), svgX(-ICON_BAT_CAP),
              svgY(ICON_BAT_Y + ICON_BAT_RADIUS), 2 * ICON_BAT_CAP, ICON_BAT_RADIUS - 2,
              svgColour(ICON_BAT_TOP).c_str());
    svg += "</svg>\n";
    return svg;
}
