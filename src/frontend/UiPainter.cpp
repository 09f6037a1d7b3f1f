#include "frontend/UiPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>

#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include "frontend/PictureCache.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/vehicle/InputControl.h"

namespace cl {

namespace {
constexpr float kFontBakeSize = 56.f;
constexpr float kPi = 3.14159265358979f;

ImU32 colour(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.f), glm::vec4(1.f));
    return IM_COL32(int(c.r * 255.f + 0.5f), int(c.g * 255.f + 0.5f), int(c.b * 255.f + 0.5f), int(c.a * 255.f + 0.5f));
}

ImVec2 iv(glm::vec2 v) { return {v.x, v.y}; }

// One colour that blends onto any background as `back` and then `front` (both straight alpha) do.
glm::vec4 over(glm::vec4 front, glm::vec4 back) {
    const float a = front.a + back.a * (1.f - front.a);
    if (a <= 0.f) return glm::vec4(0.f);
    return {(glm::vec3(front) * front.a + glm::vec3(back) * back.a * (1.f - front.a)) / a, a};
}

// A plain-coloured control: a rounded fill lifted by a soft shadow, lit on its top half and
// edged. Where layers lie over each other with straight sides, their colours are mixed here
// into one, so the rasteriser blends those pixels once: bands of the fill over the shadow and
// the light. The bands meet on whole pixel rows, where the fills' soft edges join exactly.
void drawControl(ImDrawList* dl, glm::vec2 a, glm::vec2 b, glm::vec4 c, float k) {
    const float r = std::min(14.f * k, 0.25f * std::min(b.x - a.x, b.y - a.y));
    const float lift = 3.f * k;
    const glm::vec4 shadow(0.f, 0.f, 0.f, 0.28f * c.a), light(1.f, 1.f, 1.f, 0.10f * c.a);
    const ImU32 edge = colour({1.f, 1.f, 1.f, 0.35f * c.a});
    const float edgeWidth = std::max(1.f, 1.5f * k);
    // Rows where the shadow's rounded top has ended, where the light ends, where the fill's
    // rounded bottom begins; a rounded band is a pixel taller than its radius, so it keeps it.
    const float top = std::ceil(a.y + lift + r + 1.f), mid = std::round(a.y + (b.y - a.y) * 0.5f),
                bottom = std::floor(b.y - r - 1.f);
    if (!(top < mid && mid < bottom)) {
        dl->AddRectFilled(ImVec2(a.x, a.y + lift), ImVec2(b.x, b.y + lift), colour(shadow), r);
        dl->AddRectFilled(iv(a), iv(b), colour(c), r);
        dl->AddRectFilled(iv(a), ImVec2(b.x, a.y + (b.y - a.y) * 0.5f), colour(light), r, ImDrawFlags_RoundCornersTop);
        dl->AddRect(iv(a), iv(b), edge, r, 0, edgeWidth);
        return;
    }
    dl->AddRectFilled(ImVec2(a.x, a.y + lift), ImVec2(b.x, top), colour(shadow), r, ImDrawFlags_RoundCornersTop);
    dl->AddRectFilled(ImVec2(a.x, bottom), ImVec2(b.x, b.y + lift), colour(shadow), r, ImDrawFlags_RoundCornersBottom);
    dl->AddRectFilled(iv(a), ImVec2(b.x, top), colour(over(light, c)), r, ImDrawFlags_RoundCornersTop);
    // Square bands through the path, so their sides keep the soft edge AddRectFilled gives only
    // rounded rects.
    dl->PathRect(ImVec2(a.x, top), ImVec2(b.x, mid));
    dl->PathFillConvex(colour(over(light, over(c, shadow))));
    dl->PathRect(ImVec2(a.x, mid), ImVec2(b.x, bottom));
    dl->PathFillConvex(colour(over(c, shadow)));
    dl->AddRectFilled(ImVec2(a.x, bottom), iv(b), colour(c), r, ImDrawFlags_RoundCornersBottom);
    dl->AddRect(iv(a), iv(b), edge, r, 0, edgeWidth);
}

// Objects the player presses: their plain images are drawn as buttons.
bool isControl(const GameObject& o) {
    for (const auto& c : o.components())
        if (c->enabled() && dynamic_cast<const PointerHandler*>(c.get())) return true;
    return false;
}

// A textured (or plain, with the font atlas's white pixel) triangle fan.
void fan(ImDrawList* dl, ImTextureID tex, const std::vector<glm::vec2>& pts, const std::vector<glm::vec2>& uvs,
         ImU32 col) {
    if (pts.size() < 3) return;
    dl->PushTextureID(tex);
    const int tris = int(pts.size()) - 2;
    dl->PrimReserve(tris * 3, int(pts.size()));
    const auto base = ImDrawIdx(dl->_VtxCurrentIdx);
    for (size_t i = 0; i < pts.size(); ++i) dl->PrimWriteVtx(iv(pts[i]), iv(uvs[i]), col);
    for (int t = 0; t < tris; ++t) {
        dl->PrimWriteIdx(base);
        dl->PrimWriteIdx(ImDrawIdx(base + t + 1));
        dl->PrimWriteIdx(ImDrawIdx(base + t + 2));
    }
    dl->PopTextureID();
}
} // namespace

UiPainter::UiPainter(Engine& e, PictureCache& pictures) : engine_(e), pictures_(pictures) {
    ImGuiIO& io = ImGui::GetIO();
    for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                             "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}) {
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        ImFontConfig cfg;
        cfg.OversampleH = 2;
        cfg.OversampleV = 2;
        font_ = io.Fonts->AddFontFromFileTTF(path, kFontBakeSize, &cfg);
        if (font_) break;
    }
    if (!font_) {
        engine_.log().line("ui: DejaVu Sans not found; texts use the built-in font");
        ImFontConfig cfg;
        cfg.SizePixels = 26.f;
        font_ = io.Fonts->AddFontDefault(&cfg);
    }
    uploadAtlas();
}

UiPainter::~UiPainter() {
    if (atlas_) glDeleteTextures(1, &atlas_);
}

// The backend uploads the atlas as four bytes a pixel (4 MB at this bake size) and ImGui keeps
// both CPU copies; the atlas is only coverage, so the driver gets one byte a pixel, read as
// white with the coverage for alpha, and the CPU copies and the font file go once it is there.
void UiPainter::uploadAtlas() {
    ImGuiIO& io = ImGui::GetIO();
    // The backend's shader now, so its first frame does not make it (and its own texture) again.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(atlas_)));
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();
}

static UiRect toUi(const Rect& r) { return {{r.x, r.y}, {r.width, r.height}}; }

void UiPainter::drawText(ImDrawList* dl, const std::string& text, const Rect& r, glm::vec4 color, float size,
                         int align) {
    if (text.empty() || size <= 0.f) return;
    const float scale = size / font_->FontSize;
    const float wrap = std::max(r.width * viewport_.scale, 1.f);
    // Break into lines: at newlines, and where a line would leave the rect.
    struct Line {
        const char *b, *e;
    };
    std::vector<Line> lines;
    const char* s = text.c_str();
    const char* end = s + text.size();
    while (s < end) {
        const char* nl = std::find(s, end, '\n');
        const char* cut = font_->CalcWordWrapPositionA(scale, s, nl, wrap);
        if (cut == s) cut = std::min(nl, s + 1);  // one glyph wider than the rect: draw it anyway
        lines.push_back({s, cut});
        s = cut;
        while (s < nl && *s == ' ') ++s;
        if (s == nl && nl < end) ++s;
    }
    const float lineH = size;
    const glm::vec2 o = viewport_.toWindow({r.x, r.y});
    const glm::vec2 wh = glm::vec2(r.width, r.height) * viewport_.scale;
    float y = o.y + (wh.y - lineH * float(lines.size())) * 0.5f;
    for (const Line& l : lines) {
        const ImVec2 sz = font_->CalcTextSizeA(size, FLT_MAX, 0.f, l.b, l.e);
        float x = o.x;
        if (align == 1) x += (wh.x - sz.x) * 0.5f;
        if (align == 2) x += wh.x - sz.x;
        // A soft shadow keeps light text readable over the sky and the road.
        if (color.a > 0.5f && (color.r + color.g + color.b) > 1.5f)
            dl->AddText(font_, size, ImVec2(x + size * 0.05f, y + size * 0.06f), IM_COL32(0, 0, 0, int(110 * color.a)),
                        l.b, l.e);
        dl->AddText(font_, size, ImVec2(x, y), colour(color), l.b, l.e);
        y += lineH;
    }
}

void UiPainter::draw(glm::vec2 window) {
    viewport_ = UiViewport::fit(window);
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const ImTextureID white = ImGui::GetIO().Fonts->TexID;
    const ImVec2 whiteUv = ImGui::GetIO().Fonts->TexUvWhitePixel;
    const float k = viewport_.scale;
    Dropdown* openList = nullptr;

    for (const UiNode& node : Canvas::drawList(engine_)) {
        GameObject& o = *node.object;
        const UiRect wr = viewport_.toWindow(toUi(node.rect));
        const glm::vec2 a = wr.min, b = wr.max();
        const Button* button = o.GetComponent<Button>();
        if (button && !button->enabled()) button = nullptr;
        glm::vec4 tint(1.f);
        if (button) tint = button->currentColor();
        if (const InputControl* ic = o.GetComponent<InputControl>(); ic && ic->pressed()) tint *= glm::vec4(0.7f, 0.7f, 0.7f, 1.f);
        bool drewImage = false;

        if (const Image* img = o.GetComponent<Image>(); img && img->enabled()) {
            drewImage = true;
            const glm::vec4 c = img->color * tint;
            const PictureCache::Picture* pic = nullptr;
            if (!img->picture.empty() && Image::isSafePictureName(img->picture)) pic = &pictures_.get(img->picture);
            const GLuint tex = pic ? pic->texture : 0;
            const ImTextureID id = tex ? reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)) : white;
            auto uvAt = [&](glm::vec2 t) { return tex ? t : glm::vec2(whiteUv.x, whiteUv.y); };
            const float f = img->drawnFill();
            switch (img->fillMethod) {
            case FillMethod::None:
                if (!tex && isControl(o)) {
                    // A plain-coloured control reads as a button: rounded, lifted by a soft
                    // shadow, edged and lit from above.
                    drawControl(dl, a, b, c, k);
                    break;
                }
                {
                    // A picture is drawn only where it is not clear.
                    const std::vector<glm::vec2> uvs =
                        tex ? inkPolygon(pic->ink, b - a) : std::vector<glm::vec2>{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    std::vector<glm::vec2> pts;
                    for (const glm::vec2& t : uvs) pts.push_back(a + (b - a) * t);
                    if (img->rotation != 0.f) {
                        const glm::vec2 ctr = (a + b) * 0.5f;
                        const float rad = glm::radians(img->rotation), cs = std::cos(rad), sn = std::sin(rad);
                        for (glm::vec2& q : pts) {
                            const glm::vec2 d = q - ctr;  // y runs down: this turns clockwise on screen
                            q = ctr + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
                        }
                    }
                    std::vector<glm::vec2> texUvs;
                    for (const glm::vec2& t : uvs) texUvs.push_back(uvAt(t));
                    fan(dl, id, pts, texUvs, colour(c));
                }
                break;
            case FillMethod::Horizontal: {
                const float x = a.x + (b.x - a.x) * f;
                if (f > 0.f)
                    fan(dl, id, {a, {x, a.y}, {x, b.y}, {a.x, b.y}},
                        {uvAt({0, 0}), uvAt({f, 0}), uvAt({f, 1}), uvAt({0, 1})}, colour(c));
                break;
            }
            case FillMethod::Vertical: {
                const float y = b.y - (b.y - a.y) * f;
                if (f > 0.f)
                    fan(dl, id, {{a.x, y}, {b.x, y}, b, {a.x, b.y}},
                        {uvAt({0, 1 - f}), uvAt({1, 1 - f}), uvAt({1, 1}), uvAt({0, 1})}, colour(c));
                break;
            }
            case FillMethod::Radial: {
                // Clockwise from twelve o'clock; the fan's outer edge runs along the rect's border.
                if (f <= 0.f) break;
                const glm::vec2 ctr = (a + b) * 0.5f, half = (b - a) * 0.5f;
                std::vector<glm::vec2> pts{ctr}, uvs{uvAt({0.5f, 0.5f})};
                const int steps = std::max(2, int(std::ceil(f * 64.f)));
                for (int s = 0; s <= steps; ++s) {
                    const float ang = 2.f * kPi * f * float(s) / float(steps);
                    glm::vec2 d(std::sin(ang), -std::cos(ang));
                    d /= std::max(std::abs(d.x), std::abs(d.y));  // onto the unit square
                    pts.push_back(ctr + d * half);
                    uvs.push_back(uvAt(glm::vec2(0.5f) + d * 0.5f));
                }
                fan(dl, id, pts, uvs, colour(c));
                break;
            }
            }
        }
        if (button && !drewImage) {
            dl->AddRectFilled(iv(a), iv(b), colour(glm::vec4(0.16f, 0.42f, 0.78f, 0.92f) * tint), 10.f * k);
            dl->AddRect(iv(a), iv(b), colour(glm::vec4(1.f, 1.f, 1.f, 0.5f * tint.a)), 10.f * k, 0, 2.f * k);
        }
        if (const Toggle* t = o.GetComponent<Toggle>(); t && t->enabled()) {
            const float side = std::min(b.y - a.y, b.x - a.x);
            const glm::vec2 bm(a.x, (a.y + b.y - side) * 0.5f), bM = bm + glm::vec2(side);
            const float alpha = t->interactable ? 1.f : 0.45f;
            const glm::vec4 box = t->pressed() ? glm::vec4(0.8f, 0.8f, 0.8f, alpha) : glm::vec4(1.f, 1.f, 1.f, alpha);
            dl->AddRectFilled(iv(bm), iv(bM), colour(box), 4.f * k);
            dl->AddRect(iv(bm), iv(bM), colour({0.2f, 0.2f, 0.2f, alpha}), 4.f * k, 0, 2.f * k);
            if (t->isOn) {
                const float s = side;
                dl->AddPolyline(std::array<ImVec2, 3>{iv(bm + glm::vec2(0.2f, 0.52f) * s), iv(bm + glm::vec2(0.42f, 0.74f) * s),
                                                      iv(bm + glm::vec2(0.8f, 0.26f) * s)}
                                    .data(),
                                3, colour({0.1f, 0.6f, 0.2f, alpha}), 0, std::max(2.f, side * 0.13f));
            }
        }
        if (const Slider* sl = o.GetComponent<Slider>(); sl && sl->enabled()) {
            const float alpha = sl->interactable ? 1.f : 0.45f;
            const float cy = (a.y + b.y) * 0.5f, th = std::max(4.f * k, (b.y - a.y) * 0.22f);
            const float x = a.x + (b.x - a.x) * sl->normalizedValue();
            dl->AddRectFilled(ImVec2(a.x, cy - th * 0.5f), ImVec2(b.x, cy + th * 0.5f), colour({0.15f, 0.15f, 0.18f, 0.8f * alpha}), th);
            dl->AddRectFilled(ImVec2(a.x, cy - th * 0.5f), ImVec2(x, cy + th * 0.5f), colour({0.2f, 0.65f, 1.f, alpha}), th);
            const float r = std::max(th * 1.4f, (b.y - a.y) * 0.4f);
            dl->AddCircleFilled(ImVec2(x, cy), r, colour(sl->dragging() ? glm::vec4(0.85f, 0.85f, 0.85f, alpha) : glm::vec4(1.f, 1.f, 1.f, alpha)));
            dl->AddCircle(ImVec2(x, cy), r, colour({0.2f, 0.2f, 0.2f, alpha}), 0, 1.5f * k);
        }
        if (const Dropdown* dd = o.GetComponent<Dropdown>(); dd && dd->enabled()) {
            const float alpha = dd->interactable ? 1.f : 0.45f;
            if (!drewImage) {
                dl->AddRectFilled(iv(a), iv(b), colour({1.f, 1.f, 1.f, 0.95f * alpha}), 6.f * k);
                dl->AddRect(iv(a), iv(b), colour({0.25f, 0.25f, 0.25f, alpha}), 6.f * k, 0, 1.5f * k);
            }
            const float h = b.y - a.y;
            const glm::vec2 c(b.x - h * 0.45f, (a.y + b.y) * 0.5f);
            const float s = h * 0.16f;
            dl->AddTriangleFilled(ImVec2(c.x - s, c.y - s * 0.5f), ImVec2(c.x + s, c.y - s * 0.5f), ImVec2(c.x, c.y + s * 0.7f),
                                  colour({0.2f, 0.2f, 0.2f, alpha}));
            if (!dd->captionText && dd->value >= 0 && dd->value < int(dd->options.size())) {
                Rect tr = node.rect;
                tr.x += 10.f;
                tr.width -= 10.f + h / k;
                drawText(dl, dd->options[size_t(dd->value)], tr, {0.15f, 0.15f, 0.15f, alpha}, std::min(26.f, node.rect.height * 0.55f) * k, 0);
            }
            if (dd->isShown()) openList = const_cast<Dropdown*>(dd);
        }
        if (const Text* t = o.GetComponent<Text>(); t && t->enabled())
            drawText(dl, t->text, node.rect, t->color, float(t->drawnFontSize()) * k, int(t->alignment));
    }

    // The open list lies over everything.
    if (openList) {
        for (int i = 0; i < int(openList->options.size()); ++i) {
            const Rect r = openList->optionRect(i);
            const UiRect wr = viewport_.toWindow(toUi(r));
            const bool chosen = i == openList->value;
            dl->AddRectFilled(iv(wr.min), iv(wr.max()), colour(chosen ? glm::vec4(0.82f, 0.9f, 1.f, 1.f) : glm::vec4(1.f)));
            dl->AddRect(iv(wr.min), iv(wr.max()), colour({0.6f, 0.6f, 0.6f, 1.f}), 0.f, 0, 1.f);
            Rect tr = r;
            tr.x += 10.f;
            tr.width -= 10.f;
            drawText(dl, openList->options[size_t(i)], tr, {0.12f, 0.12f, 0.12f, 1.f}, std::min(26.f, r.height * 0.55f) * k, 0);
        }
    }
}

} // namespace cl
