/*
 * Breaks sprites into the few primitive shapes the UI shader can draw. AppendSpriteShapes maps a
 * sprite shape onto a rect; for icons it cleans up the name and gives DrawIcon an IconPen, which
 * scales icon coordinates to pixels and appends to the caller's list. The meaning of a, b, c and
 * radius depends on the kind, so the pen, ShapeBounds and the fragment shader have to agree on it.
 * ShapeBounds gives the box that UiPass::DrawShape covers with a quad. In all of it y grows
 * upward.
 */
#include "engine/render/gl/UiShapes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace engine::gl {
namespace {

// Shapes laid out in an icon square: (x, y) in -1..1 map to centre + half * (x, y).
class IconPen {
public:
    // The pen holds a reference to the list, which has to outlive it.
    IconPen(glm::vec2 centre, float half, std::vector<UiShape>& out) : _c(centre), _h(half), _out(out) {}

    // A stroke of 0 fills the box; otherwise only a line of that width is drawn, centred on the
    // edge. At half size 32, a stroke of 0.14 is 4.48 pixels, half of it outside the box.
    void Box(glm::vec2 centre, glm::vec2 half, float radius = 0.f, float stroke = 0.f) {
        _out.push_back({ShapeKind::Box, P(centre), half * _h, {}, radius * _h, stroke * _h});
    }
    void Ellipse(glm::vec2 centre, glm::vec2 half, float stroke = 0.f) {
        _out.push_back({ShapeKind::Ellipse, P(centre), half * _h, {}, 0.f, stroke * _h});
    }
    // The half width goes into radius, and the shader measures distance to the segment, so the
    // ends are round and reach half a width past both points.
    void Line(glm::vec2 from, glm::vec2 to, float width) {
        _out.push_back({ShapeKind::Segment, P(from), P(to), {}, 0.5f * width * _h, 0.f});
    }
    void Triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c) {
        _out.push_back({ShapeKind::Triangle, P(a), P(b), P(c), 0.f, 0.f});
    }
    // An arc of a ring around `centre` facing `direction`, open by `halfAngle` degrees either side.
    void Arc(glm::vec2 centre, float radius, float width, glm::vec2 direction, float halfAngle) {
        // The shader keeps the part of the ring lying at least radius * cos(halfAngle) from the
        // centre along the direction, a straight cut. At 90 degrees that is half the ring; at 50
        // degrees and radius 0.7 it starts 0.45 out. The test is a dot product, so the direction
        // must have length 1.
        _out.push_back({ShapeKind::Arc,
                        P(centre),
                        {radius * _h, std::cos(glm::radians(halfAngle))},
                        glm::normalize(direction),
                        0.5f * width * _h,
                        0.f});
    }

    // A five-pointed star of outer radius `outer`, one point up. Each point is drawn as the triangle
    // of its tip and the two far inner corners on its edges' lines; the five overlap in the middle,
    // so no seam shows between them.
    void Star(glm::vec2 centre, float outer) {
        const float inner = 0.382f * outer;  // a regular star: its edges line up through the middle
        // Even corners are tips, odd ones inner corners, 36 degrees apart from the top. The wrap
        // also takes negative numbers: corner(-3) is corner 7.
        auto corner = [&](int i) {
            i = (i % 10 + 10) % 10;
            float a = glm::radians(90.f + 36.f * static_cast<float>(i));
            return centre + (i % 2 == 0 ? outer : inner) * glm::vec2(std::cos(a), std::sin(a));
        };
        // The tip at 90 degrees is joined to corners 3 and 7, at 198 and 342 degrees.
        for (int tip = 0; tip < 10; tip += 2) Triangle(corner(tip), corner(tip + 3), corner(tip - 3));
    }
    // The direction at `degrees` on a dial: 0 points right, 90 up, 180 left.
    static glm::vec2 Polar(float degrees) {
        float a = glm::radians(degrees);
        return {std::cos(a), std::sin(a)};
    }

private:
    // With centre (50, 50) and half size 20, (-0.32, 0) lands on (43.6, 50).
    glm::vec2 P(glm::vec2 p) const { return _c + p * _h; }
    glm::vec2 _c;
    float _h;
    std::vector<UiShape>& _out;
};

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char outside ASCII can have.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Expects a lower-case name without an off suffix, as AppendSpriteShapes prepares it. An unknown
// name returns false with nothing appended, so the caller can put its own shape there.
bool DrawIcon(const std::string& name, IconPen& pen) {
    constexpr float W = 0.14f;  // line width of outlined icons
    if (name == "pause") {
        pen.Box({-0.32f, 0.f}, {0.15f, 0.62f}, 0.05f);
        pen.Box({0.32f, 0.f}, {0.15f, 0.62f}, 0.05f);
    } else if (name == "play" || name == "continue" || name == "resume") {
        pen.Triangle({-0.42f, -0.65f}, {-0.42f, 0.65f}, {0.68f, 0.f});
    } else if (name == "music") {
        pen.Ellipse({-0.45f, -0.52f}, {0.26f, 0.2f});
        pen.Ellipse({0.42f, -0.38f}, {0.26f, 0.2f});
        pen.Line({-0.22f, -0.5f}, {-0.22f, 0.58f}, 0.12f);
        pen.Line({0.65f, -0.36f}, {0.65f, 0.72f}, 0.12f);
        pen.Line({-0.22f, 0.55f}, {0.65f, 0.69f}, 0.22f);
    } else if (name == "sound" || name == "volume" || name == "sfx" || name == "audio") {
        pen.Box({-0.58f, 0.f}, {0.16f, 0.22f}, 0.03f);
        pen.Triangle({-0.62f, 0.f}, {-0.08f, 0.58f}, {-0.08f, -0.58f});
        // Both arcs are centred on the wide side of the triangle, so they spread from it.
        pen.Arc({-0.08f, 0.f}, 0.38f, W, {1.f, 0.f}, 50.f);
        pen.Arc({-0.08f, 0.f}, 0.7f, W, {1.f, 0.f}, 50.f);
    } else if (name == "vibration" || name == "vibr" || name == "vibrate" || name == "haptic" ||
               name == "haptics") {
        pen.Box({0.f, 0.f}, {0.3f, 0.58f}, 0.1f, W);
        pen.Line({-0.52f, -0.3f}, {-0.52f, 0.3f}, 0.12f);
        pen.Line({0.52f, -0.3f}, {0.52f, 0.3f}, 0.12f);
        pen.Line({-0.74f, -0.16f}, {-0.74f, 0.16f}, 0.12f);
        pen.Line({0.74f, -0.16f}, {0.74f, 0.16f}, 0.12f);
    } else if (name == "link" || name == "url") {
        // A radius equal to the half height makes each link a capsule. They overlap between x -0.1
        // and 0.1.
        pen.Box({-0.32f, 0.f}, {0.42f, 0.24f}, 0.24f, W);
        pen.Box({0.32f, 0.f}, {0.42f, 0.24f}, 0.24f, W);
    } else if (name == "mail" || name == "contact" || name == "email") {
        pen.Box({0.f, 0.f}, {0.75f, 0.5f}, 0.06f, W);
        pen.Line({-0.68f, 0.42f}, {0.f, -0.08f}, W);
        pen.Line({0.68f, 0.42f}, {0.f, -0.08f}, W);
    } else if (name == "lock" || name == "privacy") {
        pen.Box({0.f, -0.22f}, {0.52f, 0.4f}, 0.08f);
        pen.Arc({0.f, 0.18f}, 0.32f, W, {0.f, 1.f}, 90.f);
        // The half ring ends exactly on the body's top edge, y = -0.22 + 0.4 = 0.18; these legs
        // run on into the body so that no gap shows at the joint.
        pen.Line({-0.32f, 0.18f}, {-0.32f, 0.02f}, W);
        pen.Line({0.32f, 0.18f}, {0.32f, 0.02f}, W);
    } else if (name == "terms" || name == "document" || name == "doc") {
        pen.Box({0.f, 0.f}, {0.5f, 0.7f}, 0.06f, W);
        for (float y : {0.32f, 0.06f, -0.2f}) pen.Line({-0.26f, y}, {0.26f, y}, 0.1f);
    } else if (name == "close" || name == "x" || name == "cross") {
        pen.Line({-0.55f, -0.55f}, {0.55f, 0.55f}, 0.2f);
        pen.Line({-0.55f, 0.55f}, {0.55f, -0.55f}, 0.2f);
    } else if (name == "check" || name == "ok" || name == "tick") {
        pen.Line({-0.6f, 0.02f}, {-0.15f, -0.45f}, 0.2f);
        pen.Line({-0.15f, -0.45f}, {0.62f, 0.5f}, 0.2f);
    } else if (name == "home" || name == "menu") {
        pen.Triangle({-0.75f, 0.05f}, {0.75f, 0.05f}, {0.f, 0.72f});
        pen.Box({0.f, -0.33f}, {0.48f, 0.38f}, 0.04f);
    } else if (name == "restart" || name == "retry" || name == "replay") {
        // 140 degrees either side of up-left makes 280 degrees of ring, with the gap at the lower
        // right.
        pen.Arc({0.f, 0.f}, 0.55f, 0.18f, {-1.f, 1.f}, 140.f);
        pen.Triangle({0.18f, 0.38f}, {0.18f, 0.9f}, {-0.3f, 0.6f});
    } else if (name == "settings" || name == "gear") {
        // Four bars through the centre, 45 degrees apart, give eight teeth. The ring drawn over
        // them covers radii 0.28 to 0.56.
        for (int i = 0; i < 4; ++i) {
            float a = glm::radians(45.f * static_cast<float>(i));
            glm::vec2 d(std::cos(a), std::sin(a));
            pen.Line(-0.78f * d, 0.78f * d, 0.26f);
        }
        pen.Ellipse({0.f, 0.f}, {0.42f, 0.42f}, 0.28f);
    } else if (name == "back" || name == "left") {
        pen.Triangle({-0.75f, 0.f}, {0.f, 0.6f}, {0.f, -0.6f});
        pen.Box({0.32f, 0.f}, {0.4f, 0.18f});
    } else if (name == "hand" || name == "drag") {
        // A pointing hand with arrows either side: hold and drag sideways.
        pen.Box({0.f, 0.1f}, {0.11f, 0.4f}, 0.11f);   // index finger
        pen.Box({0.2f, -0.12f}, {0.1f, 0.2f}, 0.1f);  // curled fingers
        pen.Box({0.36f, -0.16f}, {0.09f, 0.16f}, 0.09f);
        pen.Box({0.14f, -0.42f}, {0.34f, 0.3f}, 0.16f);       // palm
        pen.Line({-0.14f, -0.38f}, {-0.36f, -0.08f}, 0.18f);  // thumb
        pen.Box({0.14f, -0.84f}, {0.28f, 0.09f}, 0.04f);      // cuff
        pen.Triangle({-0.9f, 0.45f}, {-0.58f, 0.68f}, {-0.58f, 0.22f});
        pen.Triangle({0.9f, 0.45f}, {0.58f, 0.68f}, {0.58f, 0.22f});
        pen.Line({-0.6f, 0.45f}, {-0.3f, 0.45f}, 0.1f);
        pen.Line({0.3f, 0.45f}, {0.6f, 0.45f}, 0.1f);
    } else if (name == "dial" || name == "gauge") {
        // A half-disc gauge over the upper half of the square: rim, ticks, base line and hub. The
        // needle turns about the square's centre.
        pen.Arc({0.f, 0.f}, 0.9f, 0.1f, {0.f, 1.f}, 90.f);
        // Nine ticks from 0 to 180 degrees; those at 0, 90 and 180 are longer and thicker.
        for (int i = 0; i <= 8; ++i) {
            glm::vec2 d = IconPen::Polar(22.5f * static_cast<float>(i));
            float from = i % 4 == 0 ? 0.6f : 0.7f;
            pen.Line(from * d, 0.82f * d, i % 4 == 0 ? 0.08f : 0.05f);
        }
        pen.Line({-0.95f, 0.f}, {0.95f, 0.f}, 0.06f);
        pen.Ellipse({0.f, 0.f}, {0.1f, 0.1f});
    } else if (name == "dial-face") {
        // A ring of radius 0.475 and width 0.95 reaches from the centre out to 0.95, the outer
        // edge of the dial's rim.
        pen.Arc({0.f, 0.f}, 0.475f, 0.95f, {0.f, 1.f}, 90.f);  // a filled half disc
    } else if (name == "dial-low" || name == "dial-mid" || name == "dial-high") {
        // A third of the gauge's band, from the left (low) to the right (high), as short segments
        // so that its ends stay radial.
        float from = name == "dial-low" ? 174.f : name == "dial-mid" ? 119.f : 59.f;
        float to = name == "dial-low" ? 121.f : name == "dial-mid" ? 61.f : 6.f;
        constexpr int Steps = 8;
        // Each segment starts at the angle where the last one ended, so the band has no breaks:
        // for the low third the first runs from 174 to 167.375 degrees.
        for (int i = 0; i < Steps; ++i) {
            float a = from + (to - from) * static_cast<float>(i) / Steps;
            float b = from + (to - from) * static_cast<float>(i + 1) / Steps;
            pen.Line(0.76f * IconPen::Polar(a), 0.76f * IconPen::Polar(b), 0.16f);
        }
    } else if (name == "medal" || name == "medal-snack" || name == "medal-feast" || name == "medal-banquet") {
        // A medal on a ribbon; more stars for a better result.
        pen.Line({-0.44f, 0.82f}, {-0.17f, 0.42f}, 0.3f);
        pen.Line({0.44f, 0.82f}, {0.17f, 0.42f}, 0.3f);
        pen.Ellipse({0.f, -0.32f}, {0.62f, 0.62f}, 0.1f);
        pen.Ellipse({0.f, -0.32f}, {0.5f, 0.5f}, 0.03f);
        if (name == "medal-banquet") {
            pen.Star({0.f, -0.22f}, 0.22f);
            pen.Star({-0.26f, -0.48f}, 0.14f);
            pen.Star({0.26f, -0.48f}, 0.14f);
        } else if (name == "medal-feast") {
            pen.Star({-0.2f, -0.32f}, 0.17f);
            pen.Star({0.2f, -0.32f}, 0.17f);
        } else {
            // Both "medal" and "medal-snack" come here and get the single star.
            pen.Star({0.f, -0.32f}, 0.3f);
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace

// The smallest upright box around the shape, before any rotation and without room for smoothing,
// which DrawShape adds. A segment from (10, 10) to (30, 10) with radius 2 gives x 8, y 8, width
// 24, height 4.
PixelRect ShapeBounds(const UiShape& s) {
    glm::vec2 lo, hi;
    switch (s.kind) {
        case ShapeKind::Box:
        case ShapeKind::Ellipse:
        case ShapeKind::Texture:
            lo = s.a - s.b;
            hi = s.a + s.b;
            break;
        case ShapeKind::Segment:
            lo = glm::min(s.a, s.b) - s.radius;
            hi = glm::max(s.a, s.b) + s.radius;
            break;
        case ShapeKind::Triangle:
            lo = glm::min(s.a, glm::min(s.b, s.c));
            hi = glm::max(s.a, glm::max(s.b, s.c));
            break;
        case ShapeKind::Arc:
            // Takes the whole ring whatever its opening, which is larger than needed but simple.
            lo = s.a - (s.b.x + s.radius);
            hi = s.a + (s.b.x + s.radius);
            break;
    }
    // A stroke is centred on the edge, so half of it lies outside.
    lo -= 0.5f * s.stroke;
    hi += 0.5f * s.stroke;
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool AppendSpriteShapes(ui::SpriteShape shape, std::string_view icon, const PixelRect& rect,
                        std::vector<UiShape>& out) {
    glm::vec2 origin(rect.x, rect.y), size(rect.width, rect.height);
    glm::vec2 centre = origin + 0.5f * size, half = 0.5f * size;
    switch (shape) {
        case ui::SpriteShape::Rect:
            out.push_back({ShapeKind::Box, centre, half});
            return true;
        case ui::SpriteShape::RoundedRect:
            // The shorter side sets the radius: 200 by 50 gives 11.
            out.push_back({ShapeKind::Box, centre, half, {}, 0.22f * std::min(size.x, size.y)});
            return true;
        case ui::SpriteShape::Circle:
            out.push_back({ShapeKind::Ellipse, centre, half});
            return true;
        case ui::SpriteShape::Arrow: {
            // Points up (+y) from the bottom edge: a needle that turns about a pivot at its foot.
            float headBase = origin.y + 0.58f * size.y;
            float shaftTop = headBase + 1.f;  // a pixel into the head, so no seam shows between them
            // Boxes are given by centre and half size. In a rect 100 high at y 0 the head starts
            // at 58 and the shaft ends at 59, so its centre is at 29.5.
            out.push_back({ShapeKind::Box,
                           {centre.x, 0.5f * (origin.y + shaftTop)},
                           {0.14f * size.x, 0.5f * (shaftTop - origin.y)},
                           {},
                           0.f});
            out.push_back({ShapeKind::Triangle,
                           {origin.x, headBase},
                           {origin.x + size.x, headBase},
                           {centre.x, origin.y + size.y}});
            return true;
        }
        case ui::SpriteShape::Icon: {
            std::string name = Lower(icon);
            bool crossed = false;
            // "Music_OFF" arrives as "music_off", becomes "music" and is marked as crossed. The
            // size test keeps a name that is nothing but the suffix from ending up empty.
            for (std::string_view suffix : {"_off", "-off"})
                if (name.size() > suffix.size() && name.ends_with(suffix)) {
                    name.resize(name.size() - suffix.size());
                    crossed = true;
                }
            // The shorter side sets the scale, so icons are centred and not stretched: a 200 by
            // 100 rect gives a half size of 50.
            IconPen pen(centre, 0.5f * std::min(size.x, size.y), out);
            bool known = DrawIcon(name, pen);
            if (!known) pen.Ellipse({0.f, 0.f}, {0.6f, 0.6f});
            // Added last so that it lies over the icon, and over the disc too when the name is
            // unknown.
            if (crossed) pen.Line({-0.8f, 0.8f}, {0.8f, -0.8f}, 0.14f);
            return known;
        }
    }
    return false;
}

}  // namespace engine::gl
