#include "forms/nivelir.h"

#include "calc/numtext.h"
#include "platform/controls.h"

#include <QPushButton>

#include <cstdint>

TForm6* Form6 = nullptr;

namespace {
// Number of the station that the next successful press logs.
std::int32_t i = 0;
} // namespace

TForm6::TForm6() : TForm("Form6", QStringLiteral("Form6"), 384, 524) {
    Button3 = NewButton(this, "Button3", 280, 120, 81, 36, "Выход");
    OnClick(Button3, [this] { Button3Click(); });
}

void TForm6::FormCreate() {
    SetDecimalComma();
    i = 1;
}

void TForm6::Button3Click() { close(); }
