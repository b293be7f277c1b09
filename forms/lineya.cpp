#include "forms/lineya.h"

#include "calc/linear.h"
#include "calc/numtext.h"
#include "platform/controls.h"
#include "platform/image.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm4* Form4 = nullptr;

TForm4::TForm4() : TForm("Form4", QStringLiteral("Form4"), 384, 567) {
    Edit1 = NewEdit(this, "Edit1", 80, 32, 97, 32, "4850000");
    Edit2 = NewEdit(this, "Edit2", 184, 32, 97, 32, "8448000");
    Edit3 = NewEdit(this, "Edit3", 288, 32, 97, 32, "5700");
    Edit4 = NewEdit(this, "Edit4", 80, 64, 97, 32, "4850000");
    Edit5 = NewEdit(this, "Edit5", 184, 64, 97, 32, "8444000");
    Edit6 = NewEdit(this, "Edit6", 288, 64, 97, 32, "4000");
    Button1 = NewButton(this, "Button1", 16, 216, 105, 28, "Вычислить");
    Button2 = NewButton(this, "Button2", 272, 216, 73, 28, "Выход");
    Label1 = NewLabel(this, "Label1", 112, 8, 249, 23, "X                   Y                   D");
    Label2 = NewLabel(this, "Label2", 0, 40, 65, 23, "Пункт1");
    Label3 = NewLabel(this, "Label3", 0, 72, 65, 23, "Пункт2");
    Label4 = NewResultLabel(this, "Label4", 24, 120, 121, 23, "Label4");
    Label5 = NewResultLabel(this, "Label5", 192, 120, 129, 23, "Label5");
    Label6 = NewResultLabel(this, "Label6", 24, 144, 121, 23, "Label6");
    Label7 = NewResultLabel(this, "Label7", 192, 144, 137, 23, "Label7");
    Image1 = new TImage(this, "Image1", 0, 248, 384, 319);
    Image1->SetPicture(QStringLiteral(":/pictures/lineya.svg"));
    AlignBottom(Image1);
    SetAccessibleName(Edit1, "Пункт1 X");
    SetAccessibleName(Edit2, "Пункт1 Y");
    SetAccessibleName(Edit3, "Пункт1 D");
    SetAccessibleName(Edit4, "Пункт2 X");
    SetAccessibleName(Edit5, "Пункт2 Y");
    SetAccessibleName(Edit6, "Пункт2 D");
    SetTabOrder({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Button1, Button2});

    OnClick(Button1, [this] { Button1Click(); });
    OnClick(Button2, [this] { Button2Click(); });
}

void TForm4::FormCreate() { SetDecimalComma(); }

void TForm4::Button1Click() {
    // Both points before the two distances; every field before any label.
    const double x1 = ParseReal(Text(Edit1));
    const double y1 = ParseReal(Text(Edit2));
    const double x2 = ParseReal(Text(Edit4));
    const double y2 = ParseReal(Text(Edit5));
    const double s1 = ParseReal(Text(Edit3));
    const double s2 = ParseReal(Text(Edit6));
    const LinearIntersection p = ComputeLinearIntersection(x1, y1, x2, y2, s1, s2);
    SetText(Label4, FormatFixed(p.x));
    SetText(Label5, FormatFixed(p.y));
    SetText(Label6, FormatFixed(p.x10));
    SetText(Label7, FormatFixed(p.y10));
}

void TForm4::Button2Click() { close(); }
