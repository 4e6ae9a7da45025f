// Basic value types of the form library, shaped after the classic Windows form libraries.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace forms {

using WORD = std::uint16_t;

// The colours of the window system's own scheme that a form can name; each backend says how it
// paints them.
enum class TSystemColor : std::uint8_t { WindowText, ButtonFace };

// Colours are 0x00BBGGRR. Values with the top bit set name a system colour (TSystemColor in the
// low byte) that the backend resolves (see ColorToRGB).
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clWindowText = clSystemColor | TColor(TSystemColor::WindowText);
constexpr TColor clBtnFace = clSystemColor | TColor(TSystemColor::ButtonFace);

// A system colour as the running window system paints it; a plain colour unchanged.
TColor ColorToRGB(TColor color);

using TCursor = std::int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    friend bool operator==(const TRect&, const TRect&) = default;
};

// A rectangle that holds no pixel.
inline bool IsEmpty(const TRect& rect) { return rect.Width() <= 0 || rect.Height() <= 0; }

// Whether the pixel at point is one of the rectangle's: its right and bottom edges are not.
inline bool Contains(const TRect& rect, TPoint point) {
    return point.x >= rect.Left && point.x < rect.Right && point.y >= rect.Top &&
           point.y < rect.Bottom;
}

// The smallest rectangle that holds both; an empty one adds nothing.
inline TRect Union(const TRect& a, const TRect& b) {
    if (IsEmpty(b))
        return a;
    if (IsEmpty(a))
        return b;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

// The pixels both hold; empty when they share none.
inline TRect Intersection(const TRect& a, const TRect& b) {
    return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
}

enum class TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
enum class TPosition { poDesigned, poDefault, poScreenCenter };
enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TTextLayout { tlTop, tlCenter, tlBottom };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TMouseButton { mbLeft, mbRight, mbMiddle };
using enum TBorderStyle;
using enum TWindowState;
using enum TFormStyle;
using enum TPosition;
using enum TAlign;
using enum TAlignment;
using enum TTextLayout;
using enum TCloseAction;
using enum TMouseButton;

// Modifier keys and mouse buttons held while an input event happened.
enum TShiftState : unsigned {
    ssNone = 0,
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
};
constexpr TShiftState operator|(TShiftState a, TShiftState b) {
    return TShiftState(unsigned(a) | unsigned(b));
}

// Virtual-key codes the library itself looks at.
constexpr WORD VK_TAB = 0x09;

// The library's errors: a message for the error report to show. Not a std::runtime_error,
// whose reference-counted string would bring a second string implementation into the program.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const { return message_; }

  private:
    std::string message_;
};

// An error of the operating system, carrying its own message text.
class EOSError : public Exception {
  public:
    using Exception::Exception;
};

} // namespace forms
