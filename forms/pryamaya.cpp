#include "forms/pryamaya.h"

#include "calc/forward.h"
#include "calc/numtext.h"
#include "platform/controls.h"
#include "platform/image.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm2* Form2 = nullptr;

TForm2::TForm2() : TForm("Form2", QStringLiteral("Form2"), 384, 567) {
    Button1 = NewButton(this, "Button1", 8, 281, 113, 30, "Вычислить");
    Edit10 = NewEdit(this, "Edit10", 240, 184, 100, 32, "33,4747");
    Edit9 = NewEdit(this, "Edit9", 56, 184, 100, 32, "39,4425");
    Edit8 = NewEdit(this, "Edit8", 240, 144, 100, 32, "39,4425");
    Edit7 = NewEdit(this, "Edit7", 56, 144, 100, 32, "33,4747");
    Edit6 = NewEdit(this, "Edit6", 240, 104, 100, 32, "8517354,6");
    Edit5 = NewEdit(this, "Edit5", 120, 104, 100, 32, "7020153,8");
    Edit4 = NewEdit(this, "Edit4", 240, 64, 100, 32, "8522105,0");
    Edit3 = NewEdit(this, "Edit3", 120, 64, 100, 32, "7018153,7");
    Edit2 = NewEdit(this, "Edit2", 240, 24, 100, 32, "8526855,4");
    Edit1 = NewEdit(this, "Edit1", 120, 24, 100, 32, "7020153,8");
    Button2 = NewButton(this, "Button2", 288, 288, 89, 25, "Закрыть");
    Label2 = NewLabel(this, "Label2", 152, 0, 145, 17, "X                         Y");
    Label1 = NewLabel(this, "Label1", 8, 32, 120, 17, "Пункт №1");
    Label3 = NewLabel(this, "Label3", 8, 72, 120, 17, "Пункт №2");
    Label4 = NewLabel(this, "Label4", 8, 112, 120, 17, "Пункт №3");
    Label6 = NewLabel(this, "Label6", 8, 152, 25, 17, "b1");
    Label7 = NewLabel(this, "Label7", 184, 152, 25, 23, "b2");
    Label8 = NewLabel(this, "Label8", 8, 192, 25, 17, "b3");
    Label5 = NewLabel(this, "Label5", 184, 192, 25, 17, "b4");
    Label9 = NewResultLabel(this, "Label9", 32, 224, 129, 17, "x1");
    Label10 = NewResultLabel(this, "Label10", 224, 224, 137, 17, "y1");
    Label11 = NewResultLabel(this, "Label11", 32, 248, 129, 17, "x2");
    Label12 = NewResultLabel(this, "Label12", 224, 248, 137, 17, "y2");
    Image1 = new TImage(this, "Image1", 0, 320, 384, 247);
    Image1->SetPicture(QStringLiteral(":/pictures/pryamaya.svg"));
    AlignBottom(Image1);
    SetAccessibleName(Edit1, "Пункт №1 X");
    SetAccessibleName(Edit2, "Пункт №1 Y");
    SetAccessibleName(Edit3, "Пункт №2 X");
    SetAccessibleName(Edit4, "Пункт №2 Y");
    SetAccessibleName(Edit5, "Пункт №3 X");
    SetAccessibleName(Edit6, "Пункт №3 Y");
    SetAccessibleName(Edit7, "b1");
    SetAccessibleName(Edit8, "b2");
    SetAccessibleName(Edit9, "b3");
    SetAccessibleName(Edit10, "b4");
    SetTabOrder(
        {Button1, Edit10, Edit9, Edit8, Edit7, Edit6, Edit5, Edit4, Edit3, Edit2, Edit1, Button2});

    OnClick(Button1, [this] { Button1Click(); });
    OnClick(Button2, [this] { Button2Click(); });
}

void TForm2::FormCreate() { SetDecimalComma(); }

void TForm2::Button1Click() {
    // The first row is on screen before the second base is read.
    double x1 = ParseReal(Text(Edit1));
    double y1 = ParseReal(Text(Edit2));
    double x2 = ParseReal(Text(Edit3));
    double y2 = ParseReal(Text(Edit4));
    double angle1 = ParseReal(Text(Edit7));
    double angle2 = ParseReal(Text(Edit8));
    ForwardIntersection p = ComputeForwardIntersection(x1, y1, x2, y2, angle1, angle2);
    SetText(Label9, FormatFixed(p.xp));
    SetText(Label10, FormatFixed(p.yp));

    x1 = ParseReal(Text(Edit3));
    y1 = ParseReal(Text(Edit4));
    x2 = ParseReal(Text(Edit5));
    y2 = ParseReal(Text(Edit6));
    angle1 = ParseReal(Text(Edit9));
    angle2 = ParseReal(Text(Edit10));
    p = ComputeForwardIntersection(x1, y1, x2, y2, angle1, angle2);
    SetText(Label11, FormatFixed(p.xp));
    SetText(Label12, FormatFixed(p.yp));
}

void TForm2::Button2Click() { close(); }
