#include "forms/Controls.h"

#include "forms/Forms.h"
#include "forms/Platform.h"

namespace forms {

void TLabel::SetVisible(bool visible) {
    if (visible_ == visible)
        return;
    visible_ = visible;
    if (auto* form = dynamic_cast<TForm*>(Owner()); form && form->HandleAllocated())
        platform::invalidate(form->Window());
}

} // namespace forms
