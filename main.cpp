#include "forms/main.h"
#include "forms/lineya.h"
#include "forms/nivelir.h"
#include "forms/obratnaya.h"
#include "forms/poligon.h"
#include "forms/pryamaya.h"

int main(int argc, char* argv[]) {
    TApplication app(argc, argv);
    app.CreateForm(Form1);
    app.CreateForm(Form2);
    app.CreateForm(Form3);
    app.CreateForm(Form4);
    app.CreateForm(Form5);
    app.CreateForm(Form6);
    return app.Run();
}
