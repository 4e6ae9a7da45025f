#include "forms/Forms.h"
#include "forms/Platform.h"
#include "forms/Published.h"
#include "forms/WindowOwner.h"

#include <cstdint>

namespace forms {

TForm::TForm(TComponent* owner)
    : TWinControl(owner), owner_(std::make_unique<WindowOwner>(WindowOwner{*this})),
      canvas_(*this) {}

TForm::~TForm() {
    if (window_ != nullptr)
        platform::destroyWindow(window_);
}

void TForm::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    Restyle();
}

void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    Restyle();
}

void TForm::SetFormStyle(TFormStyle style) {
    formStyle_ = style;
    Restyle();
}

void TForm::Restyle() {
    if (window_ != nullptr)
        platform::applyLook(window_, {borderStyle_, windowState_, formStyle_});
}

void TForm::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    if (window_ != nullptr)
        platform::applyCursor(window_, cursor);
}

void TForm::SetColor(TColor color) {
    color_ = color;
    Invalidate();
}

void TForm::Invalidate() {
    if (window_ != nullptr)
        platform::invalidate(window_);
}

int TForm::Width() const { return window_ != nullptr ? platform::windowRect(window_).Width() : 0; }

int TForm::Height() const {
    return window_ != nullptr ? platform::windowRect(window_).Height() : 0;
}

TRect TForm::ClientRect() const {
    return window_ != nullptr ? platform::clientRect(window_)
                              : TRect{0, 0, ClientWidth, ClientHeight};
}

// Rounded to the nearest pixel, halves away from zero, as the window system's MulDiv rounds.
static int ScaleLength(int length, int to, int from) {
    const std::int64_t product = std::int64_t(length) * to;
    return int((product >= 0 ? product + from / 2 : product - from / 2) / from);
}

// Every part of the window grows alike, so that its layout at one resolution is the layout at
// another, only larger or smaller: the label keeps its share of the client area and its text
// keeps its place in the label.
void TForm::ScaleTo(int pixelsPerInch) {
    const int from = PixelsPerInch > 0 ? PixelsPerInch : 96;
    if (pixelsPerInch <= 0 || pixelsPerInch == from)
        return;
    auto scale = [pixelsPerInch, from](int& length) {
        length = ScaleLength(length, pixelsPerInch, from);
    };
    scale(ClientWidth);
    scale(ClientHeight);
    scale(Font.Height);
    for (TLabel* label : Labels()) {
        for (int* length : {&label->Left, &label->Top, &label->Width, &label->Height})
            scale(*length);
        scale(label->Font.Height);
    }
    PixelsPerInch = pixelsPerInch;
}

void TForm::Close() {
    TCloseAction action = caHide;
    if (OnClose)
        Application->Guard([&] { OnClose(this, action); });
    if (action == caNone)
        return;
    if (Application->MainForm() == this)
        Application->Terminate();
    else if (window_ != nullptr)
        platform::hideWindow(window_);
}

// Activation is raised once per run, at the window's first activation: restyling the window
// for full-screen use can make the window system activate it again, and the form's own code
// treats its activation handler as the start of the run.
void TForm::DoActivate() {
    if (activated_)
        return;
    activated_ = true;
    if (OnActivate)
        OnActivate(this);
}

void TForm::DoKeyDown(WORD key, TShiftState shift) {
    if (OnKeyDown)
        OnKeyDown(this, key, shift);
}

void TForm::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown)
        OnMouseDown(this, button, shift, x, y);
}

void TForm::DoMouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove)
        OnMouseMove(this, shift, x, y);
}

// A label's rectangle in the client area once its alignment has been applied.
static TRect LabelBounds(const TLabel& label, TRect client) {
    switch (label.Align) {
    case alTop:
        return {client.Left, client.Top, client.Right, client.Top + label.Height};
    case alBottom:
        return {client.Left, client.Bottom - label.Height, client.Right, client.Bottom};
    case alLeft:
        return {client.Left, client.Top, client.Left + label.Width, client.Bottom};
    case alRight:
        return {client.Right - label.Width, client.Top, client.Right, client.Bottom};
    case alClient:
        return client;
    case alNone:
        break;
    }
    return {label.Left, label.Top, label.Left + label.Width, label.Top + label.Height};
}

void TForm::Paint() {
    if (window_ == nullptr)
        return;
    TRect client = platform::clientRect(window_);
    TColor background = ColorToRGB(color_);
    platform::drawRectangle(window_, client, background, background);
    for (const TLabel* label : Labels())
        if (label->Visible())
            platform::drawText(window_, label->Caption, label->ParentFont ? Font : label->Font,
                               label->Alignment, LabelBounds(*label, client));
}

// The window is made at the screen's resolution, in the form's colour, where the form says.
void TForm::CreateHandle() {
    if (window_ != nullptr)
        return;
    ScaleTo(platform::screenPixelsPerInch());
    platform::WindowSpec spec;
    spec.position = {Left, Top};
    spec.clientWidth = ClientWidth;
    spec.clientHeight = ClientHeight;
    spec.placement = Position;
    spec.caption = Caption;
    spec.look = {borderStyle_, windowState_, formStyle_};
    spec.cursor = cursor_;
    spec.color = ColorToRGB(color_);
    window_ = platform::createWindow(spec, owner_.get());
}

void TForm::Show() {
    CreateHandle();
    platform::showWindow(window_, windowState_);
}

void TForm::Publish(Published&) {}

TColor ColorToRGB(TColor color) {
    if ((color & clSystemColor) == 0)
        return color;
    return platform::systemColor(TSystemColor(color & 0xFF));
}

void TCanvas::LineTo(int x, int y) {
    if (owner_.Window() != nullptr)
        platform::drawLine(owner_.Window(), penPos_, {x, y}, ColorToRGB(Pen.Color));
    penPos_ = {x, y};
}

void TCanvas::Polyline(std::span<const TPoint> points) {
    if (owner_.Window() != nullptr && !points.empty())
        platform::drawPolyline(owner_.Window(), points, ColorToRGB(Pen.Color));
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    if (owner_.Window() != nullptr)
        platform::drawRectangle(owner_.Window(), {x1, y1, x2, y2}, ColorToRGB(Pen.Color),
                                ColorToRGB(Brush.Color));
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    if (owner_.Window() != nullptr)
        platform::drawEllipse(owner_.Window(), {x1, y1, x2, y2}, ColorToRGB(Pen.Color),
                              ColorToRGB(Brush.Color));
}

} // namespace forms
