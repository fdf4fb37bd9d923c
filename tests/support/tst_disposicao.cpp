// The layout check itself: a tiny window showing each fault it must find, and a fitted one where it finds
// none.
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/grade.h"
#include "framework/ui/modo_leitura.h"
#include "framework/ui/painel.h"
#include "framework/ui/rotulo_reticencias.h"
#include "framework/ui/selo.h"
#include "framework/ui/validacao.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/programa_testes.h"

#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace tst_disposicao {

namespace {

// The kit places a mark where it is seen (and again as its window shows); a mark moved past its parent's
// right edge afterwards stands for one placed where it is not, as the check must still find.
void ForaDoPai(QWidget &AJanela)
{
    for (TValidacaoIndicadorErro *marca : AJanela.findChildren<TValidacaoIndicadorErro *>())
        marca->move(marca->parentWidget()->width() + 4, marca->y());
}

QTableWidget *Grade(QWidget *APai, const QStringList &ATitulos, const QList<QStringList> &ALinhas)
{
    auto *grade = new QTableWidget(int(ALinhas.size()), int(ATitulos.size()), APai);
    grade->setObjectName(u"grdClientes"_s);
    grade->setHorizontalHeaderLabels(ATitulos);
    for (int linha = 0; linha < ALinhas.size(); ++linha)
        for (int coluna = 0; coluna < ATitulos.size(); ++coluna)
            grade->setItem(linha, coluna, new QTableWidgetItem(ALinhas.at(linha).value(coluna)));
    return grade;
}

// A grid that shows rows, nothing typed in its cells, 300 x 200 at 10, 10.
QTableWidget *GradeDeLeitura(QWidget *APai, const QStringList &ATitulos, const QList<QStringList> &ALinhas)
{
    QTableWidget *grade = Grade(APai, ATitulos, ALinhas);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setGeometry(10, 10, 300, 200);
    return grade;
}

// A grid showing a person's name and city, both too long for it, the city giving up its room with the name.
void GradeDeDoisNomes(QWidget &AJanela)
{
    QTableWidget *grade =
        GradeDeLeitura(&AJanela, {u"Nome"_s, u"Cidade"_s},
                       {{u"Ana Beatriz de Souza Pereira"_s, u"São José dos Campos do Norte Paulista"_s}});
    ConfigurarAjusteGrade(grade, 0, {}, {});
    DefinirColunasDeNomesGrade(grade, {1});
}

// A grid showing a person's short name and a fantasy name of 70 characters, the name the main column.
void GradeComFantasiaLonga(QWidget &AJanela)
{
    QTableWidget *grade = GradeDeLeitura(&AJanela, {u"Nome"_s, u"Fantasia"_s},
                                         {{u"Ana Beatriz de Souza"_s, QString(70, u'W')}});
    ConfigurarAjusteGrade(grade, 0, {}, {});
}

// The two columns of the window's grid set to AUma and AOutra pixels, as a fitting might have left them.
void LargurasDasColunas(QWidget &AJanela, int AUma, int AOutra)
{
    auto *grade = AJanela.findChild<QTableWidget *>();
    grade->setColumnWidth(0, AUma);
    grade->setColumnWidth(1, AOutra);
}

// The user page's company list at 140, 10, ALargura pixels wide, with one company's legal name.
void ListaDeEmpresas(QWidget &AJanela, int ALargura)
{
    auto *marcacao = new TCampoListaMarcacao(&AJanela);
    marcacao->setObjectName(u"clbEmpresa"_s);
    auto *item = new QListWidgetItem(u"Mercado Bom Preço Comércio de Alimentos Ltda."_s, marcacao);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    marcacao->setGeometry(140, 10, ALargura, 160);
}

// A goods receipt's document types, ANome, item AItem shown, at AArea.
void ListaDeTipos(QWidget &AJanela, const char *ANome, int AItem, const QRect &AArea)
{
    auto *lista = new TCampoLista(&AJanela);
    lista->setObjectName(QString::fromLatin1(ANome));
    lista->addItems({u"NFE"_s, u"NFCE"_s, u"INTERNO"_s});
    lista->setCurrentIndex(AItem);
    lista->setGeometry(AArea);
}

struct TCasoDisposicao
{
    const char *Nome;
    // Builds the window's controls (the window is 400 x 400 and shown afterwards).
    std::function<void(QWidget &)> Montar;
    // What the check must say, without the measures, in its order.
    QStringList Defeitos;
    // What changes once the window is shown, where showing would undo it.
    std::function<void(QWidget &)> AposMostrar = {};
};

const QList<TCasoDisposicao> &Casos()
{
    static const QList<TCasoDisposicao> casos{
        {"rótulo mais estreito que o texto",
         [](QWidget &AJanela) {
             auto *rotulo = new QLabel(u"Cadastrado em: 05/01/2026"_s, &AJanela);
             rotulo->setObjectName(u"lblCadastro"_s);
             rotulo->setGeometry(10, 10, rotulo->sizeHint().width() / 2, rotulo->sizeHint().height());
         },
         {u"lblCadastro cortado"_s}},
        {"rótulo de altura fixa sem as descendentes",
         [](QWidget &AJanela) {
             auto *rotulo = new QLabel(u"Apresentação para pagamentos"_s, &AJanela);
             rotulo->setObjectName(u"lblSubtitulo"_s);
             rotulo->setGeometry(10, 10, 380, rotulo->fontMetrics().height() * 2 / 3);
         },
         {u"lblSubtitulo cortado em altura"_s}},
        {"rótulo com quebra mais baixo que as linhas",
         [](QWidget &AJanela) {
             auto *rotulo =
                 new QLabel(u"Informe seu e-mail para receber o código de confirmação da conta."_s, &AJanela);
             rotulo->setObjectName(u"lblStatus"_s);
             rotulo->setWordWrap(true);
             rotulo->setGeometry(10, 10, 120, rotulo->fontMetrics().height());
         },
         {u"lblStatus cortado em altura"_s}},
        {"botão com a legenda em reticências",
         [](QWidget &AJanela) {
             // A button widens itself for its caption wherever it can; a layout squeezed below what its
             // buttons need still cuts one.
             auto *rodape = new QWidget(&AJanela);
             auto *leiaute = new QHBoxLayout(rodape);
             leiaute->setSizeConstraint(QLayout::SetNoConstraint);
             leiaute->setContentsMargins(0, 0, 0, 0);
             auto *botao = new TBotao(rodape);
             botao->setObjectName(u"btnConfirmar"_s);
             botao->setText(u"Confirmar e-mail"_s);
             leiaute->addWidget(botao);
             rodape->setGeometry(10, 10, botao->LarguraIdeal() / 2, 40);
         },
         {u"btnConfirmar \"Confirmar e-mail\" cortado"_s}},
        {"botão em duas linhas mais estreito que uma palavra",
         [](QWidget &AJanela) {
             auto *botao = new TBotao(&AJanela);
             botao->setObjectName(u"btnMercadorias"_s);
             botao->setText(u"Mercadorias"_s);
             botao->DefinirLinhasMaximas(2);
             botao->setGeometry(10, 10, botao->LarguraIdeal() * 2 / 3, 80);
         },
         {u"btnMercadorias \"Mercadorias\" cortado"_s}},
        {"botão mais baixo que as letras da legenda",
         [](QWidget &AJanela) {
             auto *botao = new TBotao(&AJanela);
             botao->setObjectName(u"btnAplicar"_s);
             botao->setText(u"Aplicar sugestão"_s);
             botao->setGeometry(10, 10, botao->LarguraIdeal() + 20, botao->fontMetrics().height() / 2);
         },
         {u"btnAplicar \"Aplicar sugestão\" cortado em altura"_s}},
        {"caixa de marcação mais baixa que as letras",
         [](QWidget &AJanela) {
             auto *marcacao = new QCheckBox(u"Permite compra"_s, &AJanela);
             marcacao->setObjectName(u"chkPermiteCompra"_s);
             marcacao->setGeometry(10, 10, marcacao->sizeHint().width(),
                                   marcacao->fontMetrics().height() / 2);
         },
         {u"chkPermiteCompra \"Permite compra\" cortado em altura"_s}},
        {"caixa de marcação mais estreita que a legenda",
         [](QWidget &AJanela) {
             auto *marcacao = new QCheckBox(u"Ativo para vendas"_s, &AJanela);
             marcacao->setObjectName(u"chkAtivo"_s);
             marcacao->setGeometry(10, 10, marcacao->sizeHint().width() / 2, marcacao->sizeHint().height());
         },
         {u"chkAtivo \"Ativo para vendas\" cortado"_s}},
        {"selo mostrado em reticências",
         [](QWidget &AJanela) {
             auto *selo = new TSelo(&AJanela);
             selo->setObjectName(u"selUnidade"_s);
             selo->DefinirLarguraMaxima(60);
             selo->DefinirTexto(u"001 - Centro de Distribuição"_s);
             selo->move(10, 10);
         },
         {u"selUnidade cortado"_s}},
        {"aba com o título em reticências",
         [](QWidget &AJanela) {
             auto *abas = new QTabBar(&AJanela);
             abas->setObjectName(u"tabPessoa"_s);
             abas->setElideMode(Qt::ElideRight);
             abas->setUsesScrollButtons(false);
             abas->setExpanding(false);
             for (const QString &titulo : {u"Dados principais"_s, u"Endereços de entrega"_s})
                 abas->addTab(titulo);
             abas->setGeometry(10, 10, 140, abas->sizeHint().height());
         },
         {u"tabPessoa aba \"Dados principais\" cortada"_s,
          u"tabPessoa aba \"Endereços de entrega\" cortada"_s}},
        {"coluna de 0 pixels sob um título",
         [](QWidget &AJanela) {
             QTableWidget *grade =
                 Grade(&AJanela, {u"Cliente"_s, u"Conexão"_s}, {{u"Padaria"_s, u"Disponível"_s}});
             grade->setGeometry(10, 10, 380, 200);
             grade->setColumnWidth(0, 200);
             grade->setColumnWidth(1, 0);
         },
         {u"grdClientes coluna \"Conexão\" com 0 pixels"_s}},
        {"título de coluna cortado",
         [](QWidget &AJanela) {
             QTableWidget *grade = Grade(&AJanela, {u"Documento do cliente"_s}, {{u"1"_s}});
             grade->setGeometry(10, 10, 380, 200);
             grade->setColumnWidth(0, 30);
         },
         {u"grdClientes coluna \"Documento do cliente\" com o título cortado"_s}},
        // A typed-in grid's column left narrower than its texts (as a page setting its widths after the
        // fitting would leave it); the main column ends its long texts in an ellipsis, the whole text in a
        // tooltip: no fault there.
        {"coluna de largura desenhada que corta as células",
         [](QWidget &AJanela) {
             QTableWidget *grade =
                 Grade(&AJanela, {u"Documento"_s, u"Nome"_s},
                       {{u"CNPJ 11.222.333/0001-81"_s, u"Bia"_s}, {u"CPF 1"_s, u"Ana Beatriz de Souza"_s}});
             AplicarDesenhoGrade(grade);
             ConfigurarAjusteGrade(grade, 1, {}, {});
             DefinirColunasDeValoresGrade(grade, {0});
             grade->setGeometry(10, 10, 200, 200);
         },
         {u"grdClientes coluna \"Documento\" (valor) corta o valor das células"_s},
         [](QWidget &AJanela) { LargurasDasColunas(AJanela, 90, 80); }},
        // A value is read whole or not at all: cut in a grid showing rows, with its tooltip, while the name
        // beside it has room ("Válido até" had read "10/12…", a total "54…").
        {"valor cortado numa grade que mostra linhas",
         [](QWidget &AJanela) {
             QTableWidget *grade =
                 GradeDeLeitura(&AJanela, {u"Nome"_s, u"Data"_s}, {{u"Ana"_s, u"10/12/2026 14:30"_s}});
             ConfigurarAjusteGrade(grade, 0, {}, {});
             DefinirColunasDeValoresGrade(grade, {1});
         },
         {u"grdClientes coluna \"Data\" (valor) corta o valor das células"_s},
         [](QWidget &AJanela) { LargurasDasColunas(AJanela, 190, 60); }},
        // Names cut where the room was there, in a grid showing rows (nothing typed in its cells): another
        // column wider than its texts and its title, or another name keeping more of its room (widths as a
        // fitting that shares badly would leave them).
        {"nome cortado com outra coluna sobrando",
         [](QWidget &AJanela) {
             QTableWidget *grade = GradeDeLeitura(&AJanela, {u"Nome"_s, u"Situação"_s},
                                                  {{u"Ana Beatriz de Souza Pereira"_s, u"Ativo"_s}});
             ConfigurarAjusteGrade(grade, 0, {}, {});
         },
         {u"grdClientes coluna \"Nome\" corta o texto das células com a coluna \"Situação\" mais larga que o "
          u"título"_s},
         [](QWidget &AJanela) { LargurasDasColunas(AJanela, 90, 190); }},
        // A column that is not a name, cut itself (with a tooltip), still wider than its title while the name
        // is cut: a long fantasy name took the room the name is read by. Cut alone, with the name whole, it
        // is no fault.
        {"nome cortado com outra coluna acima do título",
         GradeComFantasiaLonga,
         {u"grdClientes coluna \"Nome\" corta o texto das células com a coluna \"Fantasia\" mais larga que o "
          u"título"_s},
         [](QWidget &AJanela) { LargurasDasColunas(AJanela, 90, 190); }},
        {"outra coluna cortada com o nome inteiro", GradeComFantasiaLonga, {}},
        // A column that is not a name cut short of 1.5 times its design while a name keeps room it does
        // not use.
        {"outra coluna cortada com um nome sobrando",
         GradeComFantasiaLonga,
         {u"grdClientes coluna \"Fantasia\" corta o texto das células com a coluna \"Nome\" mais larga que o "
          u"que mostra"_s},
         [](QWidget &AJanela) { LargurasDasColunas(AJanela, 215, 70); }},
        {"nome cortado mais que outro",
         GradeDeDoisNomes,
         {u"grdClientes coluna \"Nome\" corta o texto das células mais que a coluna \"Cidade\""_s},
         [](QWidget &AJanela) { LargurasDasColunas(AJanela, 90, 190); }},
        // As the fitting leaves them: both names cut alike.
        {"nomes cortados por igual", GradeDeDoisNomes, {}},
        {"coluna além da borda de uma grade sem rolagem lateral",
         [](QWidget &AJanela) {
             QTableWidget *grade = Grade(&AJanela, {u"Produto"_s, u"Em aberto"_s}, {{u"Café"_s, u"3"_s}});
             grade->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
             grade->setGeometry(10, 10, 300, 200);
             grade->setColumnWidth(0, 250);
             grade->setColumnWidth(1, 100);
         },
         {u"grdClientes coluna \"Em aberto\" cortada pela borda da grade"_s}},
        {"coluna escondida pela rolagem lateral",
         [](QWidget &AJanela) {
             QTableWidget *grade = Grade(&AJanela, {u"Produto"_s, u"Quantidade"_s, u"Em aberto"_s},
                                         {{u"Café"_s, u"3"_s, u"1"_s}});
             grade->setGeometry(10, 10, 300, 200);
             grade->setColumnWidth(0, 150);
             grade->setColumnWidth(1, 100);
             grade->setColumnWidth(2, 100);
         },
         {u"grdClientes coluna \"Em aberto\" escondida pela rolagem lateral"_s}},
        // The layout gave the grid two rows; its header grew afterwards and the panel around it stayed as it
        // was, so the second row shows only its top.
        {"grade com menos linhas inteiras que as do leiaute",
         [](QWidget &AJanela) {
             auto *painel = new QWidget(&AJanela);
             painel->setObjectName(u"pnlLotes"_s);
             QTableWidget *grade = Grade(painel, {u"Lote"_s}, {{u"L1"_s}, {u"L2"_s}});
             grade->verticalHeader()->setDefaultSectionSize(34);
             DefinirLinhasVisiveisGrade(grade, 2);
             grade->move(0, 0);
             painel->setGeometry(10, 10, 300, grade->height() - 20);
         },
         {u"grdClientes com menos linhas inteiras que as do leiaute"_s}},
        {"item de lista mais largo que a lista",
         [](QWidget &AJanela) {
             auto *lista = new QListWidget(&AJanela);
             lista->setObjectName(u"lstOpcoes"_s);
             lista->addItems({u"P"_s, u"Tamanho extra grande para inverno"_s});
             lista->setGeometry(10, 10, 100, 120);
         },
         {u"lstOpcoes corta os itens"_s}},
        // Broken between words, a long item shows whole over more lines; only a word wider than the list
        // is still cut.
        {"itens quebrados entre palavras inteiros",
         [](QWidget &AJanela) {
             auto *lista = new QListWidget(&AJanela);
             lista->setObjectName(u"lstAtributos"_s);
             QuebrarItensLista(lista);
             lista->addItems({u"P"_s, u"Tamanho extra grande para inverno"_s});
             lista->setGeometry(10, 10, 120, 160);
             ListaDeEmpresas(AJanela, 250);
         },
         {}},
        // A check list too narrow for its items: a company over four lines, two in a box that holds more.
        {"itens em mais de duas linhas",
         [](QWidget &AJanela) { ListaDeEmpresas(AJanela, 150); },
         {u"clbEmpresa quebra itens em mais de duas linhas"_s}},
        {"palavra mais larga que a lista que quebra",
         [](QWidget &AJanela) {
             auto *lista = new QListWidget(&AJanela);
             lista->setObjectName(u"lstAtributos"_s);
             QuebrarItensLista(lista);
             lista->addItems({u"Paralelepipedoextraordinariamente"_s});
             lista->setGeometry(10, 10, 100, 120);
         },
         {u"lstAtributos corta os itens"_s}},
        {"marca além da janela",
         [](QWidget &AJanela) {
             auto *campo = new QLineEdit(&AJanela);
             campo->setObjectName(u"edtEmail"_s);
             campo->setGeometry(10, 10, 385, 30);
             auto *validacao = new TValidacao(&AJanela);
             validacao->CampoObrigatorio(campo, u"Informe o e-mail."_s);
             validacao->Validar();
         },
         {u"marca de edtEmail fora da área visível"_s},
         ForaDoPai},
        {"marca além do painel do campo",
         [](QWidget &AJanela) {
             auto *painel = new QWidget(&AJanela);
             painel->setObjectName(u"pnlEmail"_s);
             painel->setGeometry(10, 10, 200, 50);
             auto *campo = new QLineEdit(painel);
             campo->setObjectName(u"edtEmail"_s);
             campo->setGeometry(0, 10, 200, 30);
             auto *validacao = new TValidacao(&AJanela);
             validacao->CampoObrigatorio(campo, u"Informe o e-mail."_s);
             validacao->Validar();
         },
         {u"marca de edtEmail fora da área visível"_s},
         ForaDoPai},
        {"rótulo cortado pelo painel",
         [](QWidget &AJanela) {
             auto *painel = new QWidget(&AJanela);
             painel->setObjectName(u"pnlCabecalho"_s);
             auto *rotulo = new QLabel(u"Condições de pagamento nesta página"_s, painel);
             rotulo->setObjectName(u"lblContador"_s);
             rotulo->setGeometry(0, 0, rotulo->sizeHint().width(), rotulo->sizeHint().height());
             painel->setGeometry(10, 10, rotulo->sizeHint().width() / 2, 40);
         },
         {u"lblContador fora da área visível"_s}},
        {"linha sobre as letras de um título",
         [](QWidget &AJanela) {
             auto *rotulo = new QLabel(u"Preços da apresentação"_s, &AJanela);
             rotulo->setObjectName(u"lblPrecosTitulo"_s);
             rotulo->setGeometry(10, 10, 380, 40);
             auto *linha = new TForma(&AJanela);
             linha->setObjectName(u"shpPrecosLinha"_s);
             linha->setGeometry(10, 10 + 40 / 2, 380, 1);
         },
         {u"shpPrecosLinha sobre o texto de lblPrecosTitulo"_s}},
        {"linha no pé da caixa do título, abaixo das letras",
         [](QWidget &AJanela) {
             auto *rotulo = new QLabel(u"Preços da apresentação"_s, &AJanela);
             rotulo->setObjectName(u"lblPrecosTitulo"_s);
             rotulo->setGeometry(10, 10, 380, 40);
             auto *linha = new TForma(&AJanela);
             linha->setObjectName(u"shpPrecosLinha"_s);
             linha->setGeometry(10, 10 + 40 - 2, 380, 1);
         },
         {}},
        {"controles que se cobrem num painel de conteúdo",
         [](QWidget &AJanela) {
             auto *painel = new QWidget(&AJanela);
             painel->setObjectName(u"pnlConteudoPrincipal"_s);
             painel->setGeometry(10, 10, 380, 200);
             auto *campo = new QLineEdit(painel);
             campo->setObjectName(u"edtNome"_s);
             campo->setGeometry(10, 10, 200, 30);
             auto *outro = new QLineEdit(painel);
             outro->setObjectName(u"edtApelido"_s);
             outro->setGeometry(100, 30, 200, 30);
         },
         {u"edtApelido sobre edtNome"_s}},
        {"sugestões postas sobre um painel com leiaute",
         [](QWidget &AJanela) {
             auto *painel = new QWidget(&AJanela);
             painel->setObjectName(u"pnlEdicaoConteudo"_s);
             painel->setGeometry(10, 10, 380, 200);
             auto *layout = new QVBoxLayout(painel);
             auto *campo = new QLineEdit;
             campo->setObjectName(u"txtNomeLegal"_s);
             auto *documento = new QLineEdit;
             documento->setObjectName(u"txtDocumento"_s);
             layout->addWidget(campo);
             layout->addWidget(documento);
             layout->addStretch(1);
             auto *sugestoes = new QListWidget(painel);
             sugestoes->setObjectName(u"lstSugestoes"_s);
             sugestoes->addItem(u"Padaria"_s);
             sugestoes->setGeometry(20, 40, 200, 100);
             sugestoes->raise();
         },
         {}},
        {"textos e marca fora de vista numa área rolável",
         [](QWidget &AJanela) {
             auto *area = new QScrollArea(&AJanela);
             area->setObjectName(u"scrEdicao"_s);
             area->setGeometry(10, 10, 380, 150);
             auto *conteudo = new QWidget;
             conteudo->setObjectName(u"pnlDados"_s);
             conteudo->resize(360, 600);
             auto *rotulo = new QLabel(u"Observação"_s, conteudo);
             rotulo->setObjectName(u"lblObservacao"_s);
             rotulo->setGeometry(10, 500, 200, rotulo->sizeHint().height());
             auto *campo = new QLineEdit(conteudo);
             campo->setObjectName(u"edtObservacao"_s);
             campo->setGeometry(10, 530, 200, 30);
             area->setWidget(conteudo);
             auto *validacao = new TValidacao(&AJanela);
             validacao->CampoObrigatorio(campo, u"Informe a observação."_s);
             validacao->Validar();
         },
         {}},
        {"diálogo mais alto que a tela",
         [](QWidget &AJanela) {
             auto *dialogo = new QDialog(&AJanela);
             dialogo->setObjectName(u"dlgItem"_s);
             dialogo->setGeometry(100, 0, 400, CAlturaTelaProjeto + 22);
             dialogo->show();
         },
         {u"dlgItem além da tela"_s}},
        {"menu aberto além da borda de baixo da tela",
         [](QWidget &AJanela) {
             auto *menu = new QMenu(&AJanela);
             menu->setObjectName(u"mnuNovo"_s);
             menu->addAction(u"Nova venda"_s);
             menu->addAction(u"Venda a partir de um orçamento"_s);
         },
         {u"mnuNovo além da tela"_s},
         // A pop-up closes when its window is shown: it opens afterwards.
         [](QWidget &AJanela) {
             auto *menu = AJanela.findChild<QMenu *>(u"mnuNovo"_s);
             menu->show();
             menu->move(10, CAlturaTelaProjeto - menu->height() / 2);
         }},
        {"menu de um botão perto da borda de baixo, empurrado sobre o botão",
         [](QWidget &AJanela) {
             auto *botao = new TBotao(&AJanela);
             botao->setObjectName(u"btnNovo"_s);
             botao->setText(u"Novo"_s);
             botao->setGeometry(10, 350, 160, 40);
             auto *menu = new QMenu(botao);
             menu->addAction(u"Nova venda"_s);
             menu->addAction(u"Venda a partir de um orçamento"_s);
         },
         {u"QMenu em btnNovo sobre o botão"_s},
         // The window at the bottom of the screen; below the button there is no room.
         [](QWidget &AJanela) {
             AJanela.move(AJanela.x(), CAlturaTelaProjeto - AJanela.frameGeometry().height());
             auto *botao = AJanela.findChild<TBotao *>(u"btnNovo"_s);
             auto *menu = botao->findChild<QMenu *>();
             menu->popup(botao->mapToGlobal(botao->rect().bottomLeft() + QPoint(0, 1)));
         }},
        {"caixa de marcação sobre a lista ao lado, fora de um painel de conteúdo",
         [](QWidget &AJanela) {
             auto *painel = new QWidget(&AJanela);
             painel->setObjectName(u"pnlFiltros"_s);
             painel->setGeometry(10, 10, 380, 60);
             auto *lista = new TCampoLista(painel);
             lista->setObjectName(u"cmbSituacao"_s);
             lista->addItems({u"Todos"_s, u"Rascunhos"_s});
             lista->setCurrentIndex(0);
             lista->setGeometry(180, 10, 190, 40);
             // Its caption is short, but the box is painted over the list's start.
             auto *marcacao = new TCampoMarcacao(u"Vigentes"_s, painel);
             marcacao->setObjectName(u"chkSomenteVigentes"_s);
             marcacao->setGeometry(10, 10, 200, 40);
         },
         {u"chkSomenteVigentes sobre cmbSituacao"_s}},
        {"rótulo de caixa larga ao lado de um campo, com o texto curto",
         [](QWidget &AJanela) {
             auto *painel = new QWidget(&AJanela);
             painel->setObjectName(u"pnlFiltros"_s);
             painel->setGeometry(10, 10, 380, 60);
             auto *rotulo = new QLabel(u"Nome"_s, painel);
             rotulo->setObjectName(u"lblNome"_s);
             rotulo->setGeometry(10, 10, 300, 40);
             auto *campo = new QLineEdit(painel);
             campo->setObjectName(u"edtNome"_s);
             campo->setGeometry(150, 10, 200, 40);
         },
         {}},
        {"total alinhado à direita mais largo que o rótulo",
         [](QWidget &AJanela) {
             auto *rotulo = new QLabel(u"Total da entrada (2 documentos): 71,00"_s, &AJanela);
             rotulo->setObjectName(u"lblTotalEntrada"_s);
             rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
             rotulo->setGeometry(10, 10, rotulo->sizeHint().width() * 2 / 3, 30);
         },
         {u"lblTotalEntrada cortado à esquerda"_s}},
        {"campo que lê mostrando o fim de um texto longo",
         [](QWidget &AJanela) {
             // A lookup's description: it reads, the keyboard never goes there.
             auto *campo = new QLineEdit(&AJanela);
             campo->setObjectName(u"edtDescricao"_s);
             campo->setGeometry(10, 10, 120, 34);
             campo->setReadOnly(true);
             campo->setFocusPolicy(Qt::ClickFocus);
             campo->setText(u"Mercado Bom Preço / CNPJ 11.444.777/0001-61"_s);
             // Where the text starts is shown: nothing of it hidden.
             auto *inicio = new QLineEdit(&AJanela);
             inicio->setObjectName(u"edtCliente"_s);
             inicio->setGeometry(10, 60, 120, 34);
             inicio->setText(u"Mercado Bom Preço / CNPJ 11.444.777/0001-61"_s);
             inicio->setCursorPosition(0);
         },
         {u"edtDescricao cortado à esquerda"_s}},
        // A record only viewed shows its fields' values over them; a code as long as it may be, cut.
        {"valor de um campo só lido em reticências",
         [](QWidget &AJanela) {
             auto *campo = new QLineEdit(u"MERCADORIA-AVARIADA2"_s, &AJanela);
             campo->setObjectName(u"edtCodigo"_s);
             campo->setGeometry(10, 10, 120, 34);
             auto *leitura = new TModoLeituraValor(campo);
             leitura->show();
             // The same value with its room: whole.
             auto *largo = new QLineEdit(u"MERCADORIA-AVARIADA2"_s, &AJanela);
             largo->setObjectName(u"edtDescricao"_s);
             largo->setGeometry(10, 60, 380, 34);
             (new TModoLeituraValor(largo))->show();
         },
         {u"edtCodigo cortado ao ler"_s}},
        {"lista fechada com o item em reticências",
         [](QWidget &AJanela) { ListaDeTipos(AJanela, "cmbTipoDocumento", 2, QRect(10, 10, 60, 34)); },
         {u"cmbTipoDocumento cortado"_s}},
        // The item shown fits; one the person may choose does not.
        {"lista fechada com um item que não cabe se escolhido",
         [](QWidget &AJanela) {
             ListaDeTipos(AJanela, "cmbTipoDocumento", 0, QRect(10, 10, 60, 34));
             // Room for its longest item: whole, whichever is chosen.
             ListaDeTipos(AJanela, "cmbSituacao", 0, QRect(10, 60, 300, 34));
         },
         {u"cmbTipoDocumento cortado"_s}},
        {"marca que ficou num campo que já vale",
         [](QWidget &AJanela) {
             auto *campo = new QLineEdit(&AJanela);
             campo->setObjectName(u"edtDescontoValor"_s);
             campo->setGeometry(10, 10, 200, 30);
             auto *aceito = new bool(false);
             auto *validacao = new TValidacao(&AJanela);
             QObject::connect(validacao, &QObject::destroyed, [aceito] { delete aceito; });
             validacao->Regra(campo, u"O desconto não pode passar do subtotal dos produtos."_s,
                              [aceito] { return *aceito; });
             validacao->Validar();
             // What the rule reads changes without the field telling anyone.
             *aceito = true;
         },
         {u"marca de edtDescontoValor num campo válido"_s}},
        // Designed to end in an ellipsis, with the whole text in its tooltip: nothing is lost.
        {"rótulo em reticências que diz o texto na dica",
         [](QWidget &AJanela) {
             auto *rotulo = new TRotuloReticencias(u"Motivos de Encerramento do Pedido"_s, &AJanela);
             rotulo->setObjectName(u"lblTitulo"_s);
             rotulo->setGeometry(10, 10, rotulo->sizeHint().width() / 2, rotulo->sizeHint().height());
         },
         {}},
        {"rótulo em reticências com uma dica que não o diz",
         [](QWidget &AJanela) {
             auto *rotulo = new TRotuloReticencias(u"Motivos de Encerramento do Pedido"_s, &AJanela);
             rotulo->setObjectName(u"lblTitulo"_s);
             rotulo->setToolTip(u"Página aberta"_s);
             rotulo->setGeometry(10, 10, rotulo->sizeHint().width() / 2, rotulo->sizeHint().height());
         },
         {u"lblTitulo cortado"_s}},
        {"disposição ajustada",
         [](QWidget &AJanela) {
             auto *layout = new QVBoxLayout(&AJanela);
             auto *rotulo = new QLabel(u"Cadastrado em: 05/01/2026"_s);
             rotulo->setObjectName(u"lblCadastro"_s);
             auto *quebrado = new QLabel(u"Informe seu e-mail para receber o código de confirmação."_s);
             quebrado->setObjectName(u"lblStatus"_s);
             quebrado->setWordWrap(true);
             auto *marcacao = new QCheckBox(u"Ativo para vendas"_s);
             marcacao->setObjectName(u"chkAtivo"_s);
             auto *abas = new QTabBar;
             abas->setObjectName(u"tabPessoa"_s);
             abas->setElideMode(Qt::ElideRight);
             abas->addTab(u"Dados"_s);
             abas->addTab(u"Endereços"_s);
             auto *lista = new QListWidget;
             lista->setObjectName(u"lstOpcoes"_s);
             lista->addItems({u"P"_s, u"Tamanho M"_s});
             QTableWidget *grade =
                 Grade(nullptr, {u"Cliente"_s, u"Conexão"_s}, {{u"Padaria"_s, u"Disponível"_s}});
             grade->resizeColumnsToContents();
             grade->verticalHeader()->setDefaultSectionSize(34);
             DefinirLinhasVisiveisGrade(grade, 2);
             auto *linha = new QHBoxLayout;
             auto *campo = new QLineEdit;
             campo->setObjectName(u"edtEmail"_s);
             auto *botao = new TBotao;
             botao->setObjectName(u"btnConfirmar"_s);
             botao->setText(u"Salvar"_s);
             linha->addWidget(campo);
             linha->addSpacing(24);
             linha->addWidget(botao);
             for (QWidget *controle : {static_cast<QWidget *>(rotulo), static_cast<QWidget *>(quebrado),
                                       static_cast<QWidget *>(marcacao), static_cast<QWidget *>(abas),
                                       static_cast<QWidget *>(lista), static_cast<QWidget *>(grade)})
                 layout->addWidget(controle);
             layout->addLayout(linha);
             auto *validacao = new TValidacao(&AJanela);
             validacao->CampoObrigatorio(campo, u"Informe o e-mail."_s);
             validacao->Validar();
         },
         {}},
    };
    return casos;
}

} // namespace

class TTesteDisposicao final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defeitos_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < Casos().size(); ++i)
            QTest::newRow(Casos().at(i).Nome) << i;
    }

    void defeitos()
    {
        QFETCH(int, caso);
        const TCasoDisposicao &definicao = Casos().at(caso);
        QWidget janela;
        janela.resize(400, 400);
        definicao.Montar(janela);
        janela.show();
        QCoreApplication::processEvents();
        if (definicao.AposMostrar)
            definicao.AposMostrar(janela);
        QCOMPARE(janela.size(), QSize(400, 400));
        QStringList achados;
        QStringList linhas;
        for (const TDefeitoDisposicao &defeito : DefeitosDeDisposicaoMedidos(&janela)) {
            achados.append(defeito.Defeito);
            linhas.append(defeito.Linha());
        }
        QVERIFY2(achados == definicao.Defeitos, qPrintable(linhas.join(u"\n"_s)));
    }
};

QUELVORA_TESTE_MAIN_TELA_DE_PROJETO(tst_disposicao, TTesteDisposicao, TAplicacao)

} // namespace tst_disposicao

#include "tst_disposicao.moc"
