#include "forms/fonts/TextPainter.h"

#include "forms/Utf8.h"
#include "forms/raster/Text.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>

namespace forms::fonts {

namespace {

constexpr unsigned kBold = 1;
constexpr unsigned kItalic = 2;

// A font's height as the form gives it: negative for the character height, positive for the
// cell height; both in pixels at the design resolution. Faces are sized by their character
// height.
int PixelSizeOf(const TFont& font) { return std::max(1, std::abs(font.Height)); }

// The character that starts at text[i], with i moved past it. A broken sequence reads as one
// replacement character, so that a label with a bad byte still shows the rest.
char32_t NextCharacter(std::string_view text, std::size_t& i) {
    const Utf8Character character = DecodeUtf8(text, i);
    i += character.length;
    return character.code;
}

// under with over laid on it at coverage alpha of 255: a pixel the glyph covers wholly takes the
// font's colour exactly, one it misses keeps its own.
TColor Blend(TColor under, TColor over, unsigned alpha) {
    TColor result = 0;
    for (unsigned shift = 0; shift < 24; shift += 8) {
        unsigned a = (under >> shift) & 0xFF, b = (over >> shift) & 0xFF;
        result |= ((a * (255 - alpha) + b * alpha + 127) / 255) << shift;
    }
    return result;
}

// The font's own family when the system has it, else the system's sans-serif face: the form's
// fonts are Windows faces that Linux systems rarely carry.
FcPattern* PatternFor(const TFont& font) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.Name.c_str()));
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, PixelSizeOf(font));
    FcPatternAddInteger(pattern, FC_WEIGHT,
                        (font.Style & kBold) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT,
                        (font.Style & kItalic) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

// Glyphs are hinted as the system's configuration asks for this face.
FT_Int32 LoadFlagsOf(const FcPattern* matched) {
    FcBool hinting = FcTrue, autohint = FcFalse;
    int style = FC_HINT_SLIGHT;
    FcPatternGetBool(matched, FC_HINTING, 0, &hinting);
    FcPatternGetInteger(matched, FC_HINT_STYLE, 0, &style);
    FcPatternGetBool(matched, FC_AUTOHINT, 0, &autohint);
    FT_Int32 flags = FT_LOAD_RENDER;
    if (hinting == FcFalse || style == FC_HINT_NONE)
        flags |= FT_LOAD_NO_HINTING;
    else if (style == FC_HINT_SLIGHT)
        flags |= FT_LOAD_TARGET_LIGHT;
    else
        flags |= FT_LOAD_TARGET_NORMAL;
    if (autohint != FcFalse)
        flags |= FT_LOAD_FORCE_AUTOHINT;
    return flags;
}

// The face file fontconfig chose, opened at the font's size; null when it cannot be.
FT_Face OpenFace(FT_Library library, const FcPattern* matched, int pixelSize) {
    FcChar8* file = nullptr;
    int index = 0;
    FT_Face face = nullptr;
    if (FcPatternGetString(matched, FC_FILE, 0, &file) != FcResultMatch)
        return nullptr;
    FcPatternGetInteger(matched, FC_INDEX, 0, &index);
    if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) != 0)
        return nullptr;
    // A face of bitmaps alone has only the sizes it has: its first stands in for the others.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) == 0 ||
        (face->num_fixed_sizes > 0 && FT_Select_Size(face, 0) == 0))
        return face;
    FT_Done_Face(face);
    return nullptr;
}

std::uint8_t CoverageAt(const FT_Bitmap& bitmap, unsigned x, unsigned y) {
    const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
        return ((row[x / 8] >> (7 - x % 8)) & 1) != 0 ? 255 : 0;
    return row[x];
}

struct Glyph {
    int advance = 0;
    int left = 0; // the bitmap's first column, right of the pen
    int top = 0;  // its first row, above the baseline
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage; // row by row; 255 where the glyph covers a pixel wholly
};

// Lays glyph over pixels with its pen at pen; returns the part of the window it covers, empty
// when none.
TRect BlendGlyph(raster::Surface& pixels, const Glyph& glyph, TPoint pen, TColor color) {
    const int left = pen.x + glyph.left, top = pen.y - glyph.top;
    const TRect box{std::max(left, 0), std::max(top, 0),
                    std::min(left + glyph.width, pixels.Width()),
                    std::min(top + glyph.rows, pixels.Height())};
    for (int y = box.Top; y < box.Bottom; ++y)
        for (int x = box.Left; x < box.Right; ++x) {
            unsigned alpha = glyph.coverage[std::size_t((y - top) * glyph.width + x - left)];
            if (alpha != 0)
                pixels.SetPixel(x, y, Blend(pixels.Pixel(x, y), color, alpha));
        }
    return box;
}

} // namespace

struct TextPainter::Face {
    std::string name;
    int height = 0;
    unsigned style = 0;
    FT_Face face = nullptr;
    FT_Int32 loadFlags = 0;
    int ascent = 0;
    int descent = 0;
    // Rendered once: a label repainted draws from here and renders nothing again.
    std::unordered_map<char32_t, Glyph> glyphs;

    ~Face() { FT_Done_Face(face); }
    const Glyph& GlyphOf(char32_t code);
    int Advance(std::string_view text) {
        int width = 0;
        for (std::size_t i = 0; i < text.size();)
            width += GlyphOf(NextCharacter(text, i)).advance;
        return width;
    }
    bool Is(const TFont& font) const {
        return name == font.Name && height == font.Height && style == (font.Style & 3);
    }
};

// A glyph the face cannot render, or a colour one, takes its place in the line and shows nothing.
const Glyph& TextPainter::Face::GlyphOf(char32_t code) {
    auto found = glyphs.find(code);
    if (found != glyphs.end())
        return found->second;
    Glyph& glyph = glyphs[code];
    if (FT_Load_Char(face, code, loadFlags) != 0)
        return glyph;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.advance = int((slot->advance.x + 32) >> 6);
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.pixel_mode != FT_PIXEL_MODE_MONO)
        return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = int(bitmap.width);
    glyph.rows = int(bitmap.rows);
    glyph.coverage.reserve(std::size_t(bitmap.width) * bitmap.rows);
    for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x)
            glyph.coverage.push_back(CoverageAt(bitmap, x, y));
    return glyph;
}

TextPainter::TextPainter() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw EOSError("the font renderer cannot start");
    library_ = library;
}

TextPainter::~TextPainter() {
    faces_.clear();
    FT_Done_FreeType(library_);
}

TextPainter::Face& TextPainter::FaceFor(const TFont& font) {
    for (const auto& face : faces_)
        if (face->Is(font))
            return *face;
    FcPattern* pattern = PatternFor(font);
    FcResult result = FcResultNoMatch;
    FcPattern* matched = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (matched == nullptr)
        throw EOSError("no font for \"" + font.Name + "\"");
    auto face = std::make_unique<Face>();
    face->face = OpenFace(library_, matched, PixelSizeOf(font));
    face->loadFlags = LoadFlagsOf(matched);
    FcPatternDestroy(matched);
    if (face->face == nullptr)
        throw EOSError("the font for \"" + font.Name + "\" cannot be read");
    face->name = font.Name;
    face->height = font.Height;
    face->style = font.Style & 3;
    face->ascent = int((face->face->size->metrics.ascender + 63) >> 6);
    face->descent = int((-face->face->size->metrics.descender + 63) >> 6);
    faces_.push_back(std::move(face));
    return *faces_.back();
}

LineSize TextPainter::Measure(std::string_view text, const TFont& font) {
    Face& face = FaceFor(font);
    return {face.Advance(text), face.ascent + face.descent};
}

void TextPainter::Draw(raster::SoftwareWindow& window, std::string_view text, const TFont& font,
                       TAlignment alignment, TRect bounds) {
    if (text.empty())
        return;
    Face& face = FaceFor(font);
    const TRect line =
        raster::PlaceLine(bounds, alignment, face.Advance(text), face.ascent + face.descent);
    const TColor color = ColorToRGB(font.Color);
    TRect changed{};
    TPoint pen{line.Left, line.Top + face.ascent};
    for (std::size_t i = 0; i < text.size();) {
        const Glyph& glyph = face.GlyphOf(NextCharacter(text, i));
        changed = Union(changed, BlendGlyph(window.MutableClient(), glyph, pen, color));
        pen.x += glyph.advance;
    }
    if (!IsEmpty(changed))
        window.MarkChanged(changed);
}

void LoadConfiguration() { FcInit(); }

void DrawText(host::BackendWindow*, raster::SoftwareWindow& pixels, std::string_view text,
              const TFont& font, TAlignment alignment, TRect bounds) {
    static TextPainter painter;
    painter.Draw(pixels, text, font, alignment, bounds);
}

} // namespace forms::fonts
