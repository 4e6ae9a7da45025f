// The controls a form holds: what it shows inside its client area.
#pragma once

#include "forms/Components.h"
#include "forms/Graphics.h"

#include <string>

namespace forms {

class TLabel : public TComponent {
  public:
    explicit TLabel(TComponent* owner) : TComponent(owner) {}

    int Left = 0;
    int Top = 0;
    int Width = 65;
    int Height = 17;
    TAlign Align = alNone;
    TAlignment Alignment = taLeftJustify;
    TTextLayout Layout = tlTop;
    bool AutoSize = true;
    bool WordWrap = false;
    bool ParentFont = true;
    std::string Caption; // UTF-8
    TFont Font;

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

  private:
    bool visible_ = true;
};

} // namespace forms
