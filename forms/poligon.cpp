#include "forms/poligon.h"

#include "calc/numtext.h"
#include "platform/controls.h"

#include <QPushButton>

TForm5* Form5 = nullptr;

TForm5::TForm5() : TForm("Form5", QStringLiteral("Form5"), 384, 567) {
    Button2 = NewButton(this, "Button2", 8, 232, 89, 36, "Выход");
    OnClick(Button2, [this] { Button2Click(); });
}

void TForm5::FormCreate() { SetDecimalComma(); }

void TForm5::Button2Click() { close(); }
