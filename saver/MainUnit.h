// The saver's main form: start-up decision, full-screen mode, ending on input, the landscape and
// the drawing of each frame.
#pragma once

#include "forms/Forms.h"
#include "saver/Bicycle.h"
#include "saver/Landscape.h"

#include <cstdint>
#include <optional>

class TMain : public forms::TForm {
  public:
    static constexpr const char* ClassName = "TMain";
    using TForm::TForm;

    // --- components, created from the form's description ---
    forms::TTimer* TimerStart = nullptr;
    forms::TTimer* TimerMaluj = nullptr;
    forms::TLabel* Label1 = nullptr;

    // --- handlers, bound by the form's description ---
    void FormActivate(forms::TObject* Sender);
    void TimerStartTimer(forms::TObject* Sender);
    void FormMouseDown(forms::TObject* Sender, forms::TMouseButton Button, forms::TShiftState Shift,
                       int X, int Y);
    void FormMouseMove(forms::TObject* Sender, forms::TShiftState Shift, int X, int Y);
    void FormKeyDown(forms::TObject* Sender, forms::WORD& Key, forms::TShiftState Shift);
    void FormClose(forms::TObject* Sender, forms::TCloseAction& Action);
    void TimerMalujTimer(forms::TObject* Sender);

    void Publish(forms::Published& table) override;

    // Steps the landscape once for the window's present size.
    void AdvanceLandscape();

    // --- state ---
    bool Running = false;           // saver mode chosen; only then does input end the program
    forms::TCursor SavedCursor = 0; // the window's cursor at activation
    std::int32_t StartX = 0;        // pointer position when the saver started
    std::int32_t StartY = 0;
    tavik::Heights Heights;                 // the landscape's row for each column
    std::int32_t Slope = 0;                 // the landscape's carried bend
    tavik::Random Random;                   // the landscape's random source
    std::vector<forms::TPoint> LineCorners; // the landscape line's corners, one per column
    std::size_t LineCornerCount = 0;        // 0 when they are to be found anew
    int LineCornersWidth = 0;               // the width they were found for
    bool LineCornersScrolled = false;       // the landscape has stepped once since

  private:
    void StartSaver();
    void FitLandscape(int width);
    void DrawLandscape(forms::TColor color);
    void DrawBicycle(forms::TColor color);
    void EraseBicycle(const std::optional<tavik::Bicycle>& drawn);
};

extern TMain* Main;
