/*
 * Takes the form from its first timer tick to its close. TimerStart's handler reads the program's
 * first argument and either closes the form or calls StartSaver, which goes full screen and hands
 * over to TimerMaluj for the frames. Running gates the input handlers: until it is set, keys and
 * mouse end nothing. StartSaver has to fill Heights and LineCorners before it enables TimerMaluj,
 * because each frame draws from them.
 */
#include "saver/MainUnit.h"

#include "forms/Published.h"
#include "forms/WinApi.h"

using namespace forms;

TMain* Main = nullptr;

void TMain::Publish(Published& table) {
    table.field("TimerStart", TimerStart);
    table.field("TimerMaluj", TimerMaluj);
    table.field("Label1", Label1);
    table.method("FormActivate", this, &TMain::FormActivate);
    table.method("TimerStartTimer", this, &TMain::TimerStartTimer);
    table.method("FormMouseDown", this, &TMain::FormMouseDown);
    table.method("FormMouseMove", this, &TMain::FormMouseMove);
    table.method("FormKeyDown", this, &TMain::FormKeyDown);
    table.method("FormClose", this, &TMain::FormClose);
    table.method("TimerMalujTimer", this, &TMain::TimerMalujTimer);
}

void TMain::FormActivate(TObject*) {
    Running = false;
    // Taken before StartSaver sets crNone, so that FormClose has the visible cursor to put back.
    SavedCursor = Main->Cursor();
}

void TMain::TimerStartTimer(TObject*) {
    // Stopped first, so the choice between closing and running is made on one tick only.
    TimerStart->SetEnabled(false);
    std::string mode = ParamStr1();
    // The whole argument has to match: "-s" or "/s:1" leaves Running false and the program closes.
    if (mode == "s" || mode == "S" || mode == "/s" || mode == "/S")
        Running = true;
    if (!Running)
        Close();
    else
        StartSaver();
}

static void ShowTaskbar(int command) {
    api::ShowWindow(api::FindWindowA("Shell_TrayWnd", nullptr), command);
}

void TMain::StartSaver() {
    Running = true;
    StartX = CursorPos().x;
    StartY = CursorPos().y;
    Slope = 0;
    ShowTaskbar(api::SW_HIDE);
    Main->SetCursor(crNone);
    SetBorderStyle(bsNone);
    SetWindowState(wsMaximized);
    SetFormStyle(fsStayOnTop);
    // Sized after the window is maximized, so that Width is the full-screen one.
    Heights.assign(std::size_t(Main->Width()) + tavik::kSpareColumns, 0);
    LineCorners.assign(Heights.size(), {});
    // Zero makes the first DrawLandscape search the whole line instead of reusing corners.
    LineCornerCount = 0;
    LineCornersScrolled = false;
    Label1->SetVisible(false);
    SetColor(clBlack);

    TCanvas& canvas = *Canvas();
    canvas.Brush.Color = clBlack; // stays black: it fills the wheels
    canvas.Pen.Color = clBlack;
    TRect client = ClientRect();
    canvas.Rectangle(client.Left, client.Top, client.Right, client.Bottom);
    canvas.Pen.Color = clWhite;

    // A flat line at half height: 540 in every column of a window 1080 high. With Slope 0, the
    // first step's bend is 20 - r, from -20 to 20.
    for (std::int32_t& height : Heights)
        height = Main->Height() / 2;
    TimerMaluj->SetInterval(20);
    TimerMaluj->SetEnabled(true);
}

void TMain::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    if (Running)
        Close();
}

void TMain::FormKeyDown(TObject*, WORD&, TShiftState) {
    if (Running)
        Close();
}

// The window system also reports moves that leave the pointer where it was (when a window
// appears under it or changes its style); only a real change of position ends the saver.
void TMain::FormMouseMove(TObject*, TShiftState, int, int) {
    if (!Running)
        return;
    if (CursorPos().x != StartX) {
        Close();
        return;
    }
    if (CursorPos().y != StartY)
        Close();
}

// Also reached when the saver never started; showing the taskbar then changes nothing.
void TMain::FormClose(TObject*, TCloseAction&) {
    ShowTaskbar(api::SW_SHOW);
    Main->SetCursor(SavedCursor);
}
