#include "forms/lineya.h"

#include "calc/numtext.h"
#include "platform/controls.h"

#include <QPushButton>

TForm4* Form4 = nullptr;

TForm4::TForm4() : TForm("Form4", QStringLiteral("Form4"), 384, 567) {
    Button2 = NewButton(this, "Button2", 272, 216, 73, 28, "Выход");
    OnClick(Button2, [this] { Button2Click(); });
}

void TForm4::FormCreate() { SetDecimalComma(); }

void TForm4::Button2Click() { close(); }
