// The reference of bench_telas's first-visit rows: a plain Qt Widgets program, nothing of the project linked
// in (the reports are header-only), doing in a fresh process the least a plain program does to show the
// brands page's list on its first visit. Its window (1366 x 768, a line of text) is painted and left idle;
// then, timed, a plain QTableWidget of the page grid's size, columns, titles, widths and row height is made
// in the window where the page's grid stands, shown and painted, and the list is got with libcurl (the page's
// very request and headers, on a connection opened before, as the program's session has its own), read with
// QJsonDocument and put in the grid, to its rows painted. It prints the parts (bench/visita_partes.h) and
// ends. Its argument is a JSON object: "endereco" (the request's URL), "cabecalhos" (its header lines), "x",
// "y", "largura" and "altura" (the grid's place in the window and size), "altura_linha",
// "cabecalho_vertical", "titulos" and "larguras" (one of each per column) and "linhas" (the rows the answer
// must give); a second argument, the milliseconds the window is left idle before the visit (200).
#include "bench/espera_pintura.h"
#include "bench/lista_simples.h"
#include "bench/tela_bancada.h"
#include "bench/visita_partes.h"

#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QTableWidget>

#include <curl/curl.h>

namespace {

// One GET on the kept handle; the status, or -1 when the transfer failed.
long Obter(CURL *ACurl, curl_slist *ACabecalhos, const QByteArray &AEndereco, QByteArray &ACorpo)
{
    curl_easy_setopt(ACurl, CURLOPT_URL, AEndereco.constData());
    curl_easy_setopt(ACurl, CURLOPT_HTTPHEADER, ACabecalhos);
    curl_easy_setopt(ACurl, CURLOPT_WRITEFUNCTION, &ReceberCorpoCurl);
    curl_easy_setopt(ACurl, CURLOPT_WRITEDATA, &ACorpo);
    if (curl_easy_perform(ACurl) != CURLE_OK)
        return -1;
    long status = 0;
    curl_easy_getinfo(ACurl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// The grid the page showed, as bench_telas describes it.
struct TGradeDaPagina
{
    QPoint Posicao; // in the window
    QSize Tamanho;
    int AlturaLinha = 0;
    bool CabecalhoVertical = false;
    QStringList Titulos;
    QList<int> Larguras;
    int Linhas = 0;
};

// The first visit: the plain grid made in AJanela where the page's grid stands, shown and painted, then the
// list got, read and put in the grid, to its rows painted. Its parts, and whether it went as expected. Never
// inlined, so a profiler can take the visit alone (valgrind --tool=callgrind '--toggle-collect=*Visitar(*').
Q_NEVER_INLINE bool Visitar(QWidget &AJanela, CURL *ACurl, curl_slist *ACabecalhos,
                            const QByteArray &AEndereco, const TGradeDaPagina &AGrade, TPartesVisita &APartes)
{
    QElapsedTimer relogio;
    TPinturasObservadas pinturas(relogio, &AJanela);
    relogio.start();
    auto *grade = new QTableWidget(0, int(AGrade.Titulos.size()), &AJanela);
    grade->setHorizontalHeaderLabels(AGrade.Titulos);
    for (int coluna = 0; coluna < AGrade.Larguras.size(); ++coluna)
        grade->setColumnWidth(coluna, AGrade.Larguras.at(coluna));
    grade->verticalHeader()->setDefaultSectionSize(AGrade.AlturaLinha);
    grade->verticalHeader()->setVisible(AGrade.CabecalhoVertical);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setGeometry(QRect(AGrade.Posicao, AGrade.Tamanho));
    grade->show();
    APartes.Construcao = MilissegundosNoRelogio(relogio);
    pinturas.Marcar(grade);
    if (!pinturas.Esperar())
        return false;
    APartes.PinturaPagina = MilissegundosNoRelogio(relogio) - APartes.Construcao;

    const double inicioLista = MilissegundosNoRelogio(relogio);
    pinturas.Marcar(grade->viewport());
    QByteArray corpo;
    if (Obter(ACurl, ACabecalhos, AEndereco, corpo) != 200)
        return false;
    const QJsonArray dados = QJsonDocument::fromJson(corpo).object().value(QStringLiteral("dados")).toArray();
    const double inicioPreenchimento = MilissegundosNoRelogio(relogio);
    PreencherLinhasMarcas(*grade, dados);
    grade->setCurrentCell(0, 0);
    const bool pintada = pinturas.Esperar();
    const double fim = MilissegundosNoRelogio(relogio);
    if (!pintada || grade->rowCount() != AGrade.Linhas)
        return false;
    APartes.Total = fim;
    APartes.Lista = fim - inicioLista;
    APartes.Pedido = inicioPreenchimento - inicioLista;
    APartes.Preenchimento = pinturas.Primeira() - inicioPreenchimento;
    APartes.Ajuste = SemParte();
    APartes.PinturaLinhas = fim - pinturas.Primeira();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2)
        return 2;
    curl_global_init(CURL_GLOBAL_DEFAULT);
    QApplication aplicacao(argc, argv);
    if (!TelaDaBancada())
        return 3;
    const QJsonObject pedido = QJsonDocument::fromJson(QByteArray(argv[1])).object();
    const QByteArray endereco = pedido.value(QStringLiteral("endereco")).toString().toUtf8();
    TGradeDaPagina grade;
    grade.Posicao =
        QPoint(pedido.value(QStringLiteral("x")).toInt(), pedido.value(QStringLiteral("y")).toInt());
    grade.Tamanho = QSize(pedido.value(QStringLiteral("largura")).toInt(),
                          pedido.value(QStringLiteral("altura")).toInt());
    grade.AlturaLinha = pedido.value(QStringLiteral("altura_linha")).toInt();
    grade.CabecalhoVertical = pedido.value(QStringLiteral("cabecalho_vertical")).toBool();
    for (const QJsonValue &titulo : pedido.value(QStringLiteral("titulos")).toArray())
        grade.Titulos.append(titulo.toString());
    for (const QJsonValue &largura : pedido.value(QStringLiteral("larguras")).toArray())
        grade.Larguras.append(largura.toInt());
    grade.Linhas = pedido.value(QStringLiteral("linhas")).toInt();

    CURL *curl = curl_easy_init();
    curl_slist *cabecalhos = nullptr;
    for (const QJsonValue &cabecalho : pedido.value(QStringLiteral("cabecalhos")).toArray())
        cabecalhos = curl_slist_append(cabecalhos, cabecalho.toString().toUtf8().constData());
    // Logged in, as the program is: its connection to the server is open before the visit.
    {
        QByteArray corpo;
        const QByteArray origem = endereco.left(endereco.indexOf('/', endereco.indexOf("//") + 2));
        Obter(curl, cabecalhos, origem + "/", corpo);
    }

    // A window with a line of text, so the fonts are set up before the visit, as they are in the program's
    // main window.
    QWidget janela;
    janela.resize(LarguraTelaBancada, AlturaTelaBancada);
    QLabel titulo(QStringLiteral("Início"), &janela);
    titulo.move(16, 16);
    {
        TEsperaPintura pintura(&janela);
        janela.show();
        pintura.Esperar();
    }
    // As long as the program's child waits (a profiler slows everything down: the second argument).
    AguardarOcioso(argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 200);

    TPartesVisita partes;
    const bool visitada = Visitar(janela, curl, cabecalhos, endereco, grade, partes);
    if (visitada)
        ImprimirPartesVisita(partes);
    curl_slist_free_all(cabecalhos);
    curl_easy_cleanup(curl);
    return visitada ? 0 : 1;
}
