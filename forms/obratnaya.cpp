#include "forms/obratnaya.h"

#include "calc/numtext.h"
#include "calc/resection.h"
#include "platform/controls.h"
#include "platform/image.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TForm3* Form3 = nullptr;

namespace {

// A heading spaced out with blanks is narrowed between its words, never
// clipped, where the font's blanks are wider than its designed width allows.
void FitBetweenWords(QLabel* label) {
    const QString text = label->text();
    QFont font = label->font();
    const qreal natural = QFontMetricsF(font).horizontalAdvance(text);
    const qreal excess = natural - label->width();
    if (excess <= 0) return;
    // How many gaps take the word spacing depends on the text engine: measure.
    font.setWordSpacing(-1);
    const qreal perPixel = natural - QFontMetricsF(font).horizontalAdvance(text);
    if (perPixel <= 0) return;
    font.setWordSpacing(-(excess + 0.5) / perPixel);
    label->setFont(font);
}

} // namespace

TForm3::TForm3() : TForm("Form3", QStringLiteral("Form3"), 384, 567) {
    Button1 = NewButton(this, "Button1", 8, 184, 105, 25, "Вычислить");
    Edit11 = NewEdit(this, "Edit11", 288, 144, 73, 32, "92,41");
    Edit10 = NewEdit(this, "Edit10", 160, 144, 73, 32, "74,995");
    Edit9 = NewEdit(this, "Edit9", 48, 144, 65, 32, "67,663");
    Edit8 = NewEdit(this, "Edit8", 264, 112, 100, 32, "7627814,6");
    Edit7 = NewEdit(this, "Edit7", 128, 112, 100, 32, "6258417,4");
    Edit6 = NewEdit(this, "Edit6", 264, 80, 100, 32, "7626342,4");
    Edit5 = NewEdit(this, "Edit5", 128, 80, 100, 32, "6266433,2");
    Edit4 = NewEdit(this, "Edit4", 264, 48, 100, 32, "7621353,2");
    Edit3 = NewEdit(this, "Edit3", 128, 48, 100, 32, "6267973,2");
    Edit2 = NewEdit(this, "Edit2", 264, 16, 100, 32, "7619431,7");
    Edit1 = NewEdit(this, "Edit1", 128, 16, 100, 32, "6263553,3");
    Button2 = NewButton(this, "Button2", 0, 296, 89, 28, "Закрыть");
    Label1 = NewLabel(this, "Label1", 168, 0, 120, 17, "X                            Y");
    FitBetweenWords(Label1);
    Label2 = NewLabel(this, "Label2", 8, 24, 120, 17, "1 пункт");
    Label3 = NewLabel(this, "Label3", 8, 56, 120, 17, "2 пункт");
    Label4 = NewLabel(this, "Label4", 8, 88, 120, 17, "3 пункт");
    Label5 = NewLabel(this, "Label5", 8, 120, 120, 17, "4 пункт");
    Label6 = NewLabel(this, "Label6", 8, 152, 25, 17, "b1");
    Label7 = NewLabel(this, "Label7", 128, 152, 25, 17, "b2");
    Label8 = NewLabel(this, "Label8", 248, 152, 25, 17, "b3");
    Label9 = NewResultLabel(this, "Label9", 120, 192, 105, 17, "x1");
    Label10 = NewResultLabel(this, "Label10", 248, 192, 113, 17, "y1");
    Label11 = NewResultLabel(this, "Label11", 248, 216, 113, 17, "y2");
    Label12 = NewResultLabel(this, "Label12", 120, 248, 105, 17, "Label12");
    Label13 = NewResultLabel(this, "Label13", 248, 248, 121, 17, "Label13");
    Label14 = NewResultLabel(this, "Label14", 248, 272, 121, 17, "Label14");
    Image1 = new TImage(this, "Image1", 0, 328, 384, 239);
    Image1->SetPicture(QStringLiteral(":/pictures/obratnaya.svg"));
    AlignBottom(Image1);
    SetAccessibleName(Edit1, "1 пункт X");
    SetAccessibleName(Edit2, "1 пункт Y");
    SetAccessibleName(Edit3, "2 пункт X");
    SetAccessibleName(Edit4, "2 пункт Y");
    SetAccessibleName(Edit5, "3 пункт X");
    SetAccessibleName(Edit6, "3 пункт Y");
    SetAccessibleName(Edit7, "4 пункт X");
    SetAccessibleName(Edit8, "4 пункт Y");
    SetAccessibleName(Edit9, "b1");
    SetAccessibleName(Edit10, "b2");
    SetAccessibleName(Edit11, "b3");
    SetTabOrder({Button1, Edit11, Edit10, Edit9, Edit8, Edit7, Edit6, Edit5, Edit4, Edit3, Edit2,
                 Edit1, Button2});

    OnClick(Button1, [this] { Button1Click(); });
    OnClick(Button2, [this] { Button2Click(); });
}

void TForm3::FormCreate() { SetDecimalComma(); }

void TForm3::Button1Click() {
    // Every field is read before any label changes.
    const double x1 = ParseReal(Text(Edit1));
    const double y1 = ParseReal(Text(Edit2));
    const double x2 = ParseReal(Text(Edit3));
    const double y2 = ParseReal(Text(Edit4));
    const double x3 = ParseReal(Text(Edit5));
    const double y3 = ParseReal(Text(Edit6));
    const double x4 = ParseReal(Text(Edit7));
    const double y4 = ParseReal(Text(Edit8));
    const double b1 = ParseReal(Text(Edit9));
    const double b2 = ParseReal(Text(Edit10));
    const double b3 = ParseReal(Text(Edit11));
    const Resection p = ComputeResection(x1, y1, x2, y2, x3, y3, x4, y4, b1, b2, b3);
    SetText(Label9, FormatFixed(p.xp1));
    SetText(Label10, FormatFixed(p.yp1));
    SetText(Label11, FormatFixed(p.yp2));
    SetText(Label12, FormatFixed(p.xp2));
    SetText(Label13, FormatFixed(p.yp3));
    SetText(Label14, FormatFixed(p.yp4));
}

void TForm3::Button2Click() { close(); }
