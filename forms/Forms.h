// The form (a top-level window) and the application object that runs its message loop.
#pragma once

#include "forms/Controls.h"
#include "forms/Graphics.h"
#include "forms/Types.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace forms {

class TApplication;
struct Published;
struct PlatformWindow; // the window system's own state for one window
struct WindowOwner;    // how the window system names the form to its events

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
using TKeyEvent = std::function<void(TObject* Sender, WORD& Key, TShiftState Shift)>;
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

class TForm : public TWinControl {
  public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // --- design-time values, read when the window is created ---
    int Left = 0;
    int Top = 0;
    int ClientWidth = 300;
    int ClientHeight = 200;
    std::string Caption; // UTF-8
    TFont Font;
    bool KeyPreview = false;
    TPosition Position = poDesigned;
    bool OldCreateOrder = false;
    int PixelsPerInch = 96;
    int TextHeight = 13;
    // Rescales the design-time lengths (client size, the labels' bounds, every font) from
    // PixelsPerInch to the resolution given, and makes that the form's PixelsPerInch. Done with
    // the screen's resolution before the window is created, and again when the window moves to a
    // screen of another resolution.
    void ScaleTo(int pixelsPerInch);

    // --- events ---
    TNotifyEvent OnActivate;
    TCloseEvent OnClose;
    TKeyEvent OnKeyDown;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;

    // --- run-time properties; setting one takes effect on the window at once ---
    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle style);
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    TColor Color() const { return color_; }
    void SetColor(TColor color);

    // The window's outer size, and its client area in client coordinates.
    int Width() const;
    int Height() const;
    TRect ClientRect() const;

    TCanvas* Canvas() { return &canvas_; }

    // Runs OnClose; unless the handler answers caNone, hides the form, and for the main form
    // ends the application once the messages already queued have been handled.
    void Close();

    // --- what the window system reports (WindowEvents.h holds the rules it applies first) ---
    void DoActivate();
    void DoKeyDown(WORD key, TShiftState shift);
    void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void DoMouseMove(TShiftState shift, int x, int y);
    // Paints the client area: background in Color, then the visible labels.
    void Paint();

    // Creates the window (hidden) from the design-time values; done by the application.
    void CreateHandle();
    void Show();
    void Invalidate() override;
    bool HandleAllocated() const { return window_ != nullptr; }
    PlatformWindow* Window() const { return window_; }

    // Names this form's class publishes: component fields and handler methods. A form class
    // with a description overrides this.
    virtual void Publish(Published& table);

  private:
    void Restyle();
    std::unique_ptr<WindowOwner> owner_;
    TBorderStyle borderStyle_ = bsSizeable;
    TWindowState windowState_ = wsNormal;
    TFormStyle formStyle_ = fsNormal;
    TCursor cursor_ = crDefault;
    TColor color_ = clBtnFace;
    bool activated_ = false;
    TCanvas canvas_;
    PlatformWindow* window_ = nullptr;
};

class TApplication : public TComponent {
  public:
    TApplication();
    ~TApplication() override;

    void Initialize();

    // What the program calls itself to the user: the title of its error reports.
    std::string Title;

    // Creates a form of class F from the description stored under F's class name in capitals
    // and binds its handlers; reference names the form while it loads. The first form created
    // becomes the main form. On a damaged description throws EFormDescriptionError, leaves
    // reference null and keeps nothing of the form.
    template <class F> F* CreateForm(F*& reference) {
        auto form = std::make_unique<F>(this);
        reference = form.get();
        try {
            LoadForm(*form, F::ClassName);
        } catch (...) {
            reference = nullptr;
            throw;
        }
        return Adopt(std::move(form));
    }

    // Shows the main form and dispatches messages until the application terminates.
    void Run();
    // Shows the main form; Run does this first. Drivers that step the window system by hand
    // call it instead of Run.
    void ShowMainForm();
    // Asks the message loop to end after the messages already queued.
    void Terminate();
    bool Terminated() const { return terminated_; }
    TForm* MainForm() const { return mainForm_; }

    // The default error report for an exception that escaped an event handler, under Title.
    void ShowException(const std::exception& error);
    // Runs an event handler; an exception from it ends the handler and is reported.
    template <class Fn> void Guard(Fn&& handler) {
        try {
            handler();
        } catch (const std::exception& error) {
            ShowException(error);
        } catch (...) {
            ShowException(Exception("Unexpected error."));
        }
    }

  private:
    void LoadForm(TForm& form, std::string_view className);
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool quitPosted_ = false;
};

// The running application; set by the TApplication constructor.
extern TApplication* Application;

// The first command-line argument, split by the platform's rule (see CommandLine.h).
std::string ParamStr1();

} // namespace forms
