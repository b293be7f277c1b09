#include "forms/obratnaya.h"

#include "calc/numtext.h"
#include "platform/controls.h"

#include <QPushButton>

TForm3* Form3 = nullptr;

TForm3::TForm3() : TForm("Form3", QStringLiteral("Form3"), 384, 567) {
    Button2 = NewButton(this, "Button2", 0, 296, 89, 28, "Закрыть");
    OnClick(Button2, [this] { Button2Click(); });
}

void TForm3::FormCreate() { SetDecimalComma(); }

void TForm3::Button2Click() { close(); }
