// The floor of the measurement: the same form library on the same backend, a window in the
// saver's full-screen state and a 20 ms timer whose handler does nothing. What the saver costs
// above this is the cost of its drawing. A key press ends it, as it ends the saver.
#include "bench/BenchProgram.h"
#include "bench/TickLog.h"
#include "forms/Forms.h"
#include "forms/Published.h"
#include "shell/StartUp.h"

class TFloor : public forms::TForm {
  public:
    static constexpr const char* ClassName = "TFloor";
    using TForm::TForm;

    forms::TTimer* TimerTick = nullptr;

    void FormKeyDown(forms::TObject*, forms::WORD&, forms::TShiftState) { Close(); }
    void TimerTickTimer(forms::TObject*) {}

    void Publish(forms::Published& table) override {
        table.field("TimerTick", TimerTick);
        table.method("FormKeyDown", this, &TFloor::FormKeyDown);
        table.method("TimerTickTimer", this, &TFloor::TimerTickTimer);
    }
};

int tavik::bench::RunProgram() {
    forms::TApplication application;
    TFloor* floor = nullptr;
    if (!tavik::StartUp(application, floor))
        return 1;
    tavik::bench::LogTicksOf(*floor->TimerTick);
    application.Run();
    tavik::bench::WriteTickLog();
    return 0;
}
