#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/ui/botao.h"
#include "framework/ui/estilo_consulta.h"
#include "framework/ui/form_base_crud.h"
#include "framework/ui/modo_leitura.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/validacao.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>
#include <functional>
#include <stdexcept>

namespace tst_crud {

namespace {

QUELVORA_DECLARAR_EXCECAO(ERecusaDerivada, EInvalidOpException);

// A widget that counts how often a layout asked for its size.
class TDicaContada final : public QWidget
{
public:
    using QWidget::QWidget;
    mutable int Consultas = 0;
    QSize sizeHint() const override
    {
        ++Consultas;
        return {200, 30};
    }
};

// A register page over an in-memory list: pages of FTamanhoPagina names, a name editor in one section, and
// hooks that make any step fail.
class TPaginaTeste final : public TfrmBaseCrud
{
public:
    using TfrmBaseCrud::AdicionarAcaoRodape;
    using TfrmBaseCrud::AplicarAzulDeAcao;
    using TfrmBaseCrud::AtualizarResumoConsulta;
    using TfrmBaseCrud::ConfigurarVisualConsulta;
    using TfrmBaseCrud::DefinirIdentificacao;
    using TfrmBaseCrud::DefinirProcessando;
    using TfrmBaseCrud::DefinirSituacao;
    using TfrmBaseCrud::KeyDown;
    using TfrmBaseCrud::MudarEstado;
    using TfrmBaseCrud::OcultarAcao;
    using TfrmBaseCrud::PosicionarIdentificacao;
    using TfrmBaseCrud::TfrmBaseCrud;

    TBotao *Botao(const char *ANome) const { return findChild<TBotao *>(QString::fromLatin1(ANome)); }
    QTableWidget *Grade() const { return grdResultados; }
    QLabel *RotuloPagina() const { return lblPagina; }
    QStackedWidget *Cartoes() const { return crpCrud; }
    QWidget *CartaoConsulta() const { return crdConsulta; }
    QWidget *CartaoEdicao() const { return crdEdicao; }
    TSelo *SeloModo() const { return FSeloModo; }
    TSelo *SeloSituacao() const { return FSeloSituacao; }
    QLabel *Identificacao() const { return FIdentificacaoRegistro; }
    void DefinirTamanhoPagina(int ATamanho) { FTamanhoPagina = ATamanho; }
    int Marcas() const { return static_cast<int>(Validacao()->Indicadores().size()); }

    QStringList Registros;
    QLineEdit *edtNome = nullptr;
    TDicaContada *DicaEdicao = nullptr; // in the edit card
    TPainelSuperficie *pnlCabecalhoSecao = nullptr;
    QStringList Passos;
    int AcoesNaCriacao = 0;
    int GradesNaCriacao = 0;
    int Fechamentos = 0;
    bool ProcessandoNaPesquisa = false;
    bool ProximaNaEntradaDaPesquisa = true;
    std::function<void(const QString &APasso)> Falha;

protected:
    void CriarControles() override
    {
        TfrmBaseCrud::CriarControles();
        auto *secao = new QWidget(AreaEdicao());
        auto *layout = new QVBoxLayout(secao);
        pnlCabecalhoSecao = new TPainelSuperficie(secao);
        auto *layoutCabecalho = new QHBoxLayout(pnlCabecalhoSecao);
        layoutCabecalho->addWidget(new QLabel(QStringLiteral("Dados"), pnlCabecalhoSecao));
        layoutCabecalho->addStretch(1);
        layout->addWidget(pnlCabecalhoSecao);
        edtNome = new QLineEdit(secao);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        layout->addWidget(edtNome);
        DicaEdicao = new TDicaContada(secao);
        layout->addWidget(DicaEdicao);
        AdicionarSecaoEdicao(secao);
    }

    void ConfigurarValidacao() override
    {
        TfrmBaseCrud::ConfigurarValidacao();
        Validacao()->CampoObrigatorio(edtNome, QStringLiteral("Informe o nome."));
    }

    void AtualizarAcoes() override
    {
        TfrmBaseCrud::AtualizarAcoes();
        if (!FCriada)
            ++AcoesNaCriacao;
    }

    void ConfigurarGrade() override
    {
        TfrmBaseCrud::ConfigurarGrade();
        if (!FCriada)
            ++GradesNaCriacao;
    }

    void AoCriar() override
    {
        TfrmBaseCrud::AoCriar();
        FCriada = true;
    }

    void AplicarSomenteLeitura(bool ASomenteLeitura) override { edtNome->setReadOnly(ASomenteLeitura); }
    void CancelarEdicao() override { Passo(QStringLiteral("CancelarEdicao")); }
    void ExcluirRegistro() override { Passo(QStringLiteral("ExcluirRegistro")); }
    void PrepararEdicao() override { Passo(QStringLiteral("PrepararEdicao")); }
    void PrepararNovo() override
    {
        Passo(QStringLiteral("PrepararNovo"));
        edtNome->clear();
    }

    void CarregarRegistro() override
    {
        Passo(QStringLiteral("CarregarRegistro"));
        if (Grade()->currentRow() < 0 || !Grade()->item(Grade()->currentRow(), 0))
            throw EInvalidOpException(QStringLiteral("Selecione um registro."));
        edtNome->setText(Grade()->item(Grade()->currentRow(), 0)->text());
    }

    void PesquisarPagina() override
    {
        ProcessandoNaPesquisa = Processando();
        ProximaNaEntradaDaPesquisa = TemProximaPagina();
        Passo(QStringLiteral("PesquisarPagina"));
        const int inicio = (PaginaAtual() - 1) * TamanhoPagina();
        const QStringList pagina = Registros.mid(inicio, TamanhoPagina());
        Grade()->setRowCount(static_cast<int>(pagina.size()));
        for (int i = 0; i < pagina.size(); ++i)
            Grade()->setItem(i, 0, new QTableWidgetItem(pagina.at(i)));
        AtualizarAcoes();
        DefinirTemProximaPagina(inicio + TamanhoPagina() < Registros.size());
    }

    void SalvarRegistro() override
    {
        Passo(QStringLiteral("SalvarRegistro"));
        if (!Falha)
            Registros.append(edtNome->text());
    }

    void closeEvent(QCloseEvent *AEvento) override
    {
        ++Fechamentos;
        TfrmBaseCrud::closeEvent(AEvento);
    }

private:
    bool FCriada = false;

    void Passo(const QString &ANome)
    {
        Passos.append(ANome);
        if (Falha)
            Falha(ANome);
    }
};

std::unique_ptr<TPaginaTeste> NovaPagina()
{
    std::unique_ptr<TPaginaTeste> pagina(CriarFormulario<TPaginaTeste>());
    for (int i = 1; i <= 7; ++i)
        pagina->Registros.append(QStringLiteral("Registro %1").arg(i));
    pagina->DefinirTamanhoPagina(3);
    return pagina;
}

// True when the form previewed the key and consumed it.
bool Tecla(TPaginaTeste &APagina, int ATecla, Qt::KeyboardModifiers AModificadores)
{
    QKeyEvent evento(QEvent::KeyPress, ATecla, AModificadores);
    evento.ignore();
    APagina.KeyDown(&evento);
    return evento.isAccepted();
}

QString BotoesVisiveis(const TPaginaTeste &APagina)
{
    QStringList nomes;
    for (const char *nome :
         {"btnNovo", "btnEditar", "btnExcluir", "btnSalvar", "btnCancelar", "btnVoltar", "btnFechar"})
        if (!APagina.Botao(nome)->isHidden())
            nomes.append(QString::fromLatin1(nome).mid(3));
    return nomes.join(QLatin1Char(','));
}

QString BotoesHabilitados(const TPaginaTeste &APagina)
{
    QStringList nomes;
    for (const char *nome : {"btnPesquisar", "btnNovo", "btnEditar", "btnExcluir", "btnSalvar", "btnCancelar",
                             "btnVoltar", "btnFechar", "btnPaginaAnterior", "btnProximaPagina"})
        if (APagina.Botao(nome)->isEnabled())
            nomes.append(QString::fromLatin1(nome).mid(3));
    return nomes.join(QLatin1Char(','));
}

const QStringList SemDireitos{QStringLiteral("OUTRA.TELA")};

void RetirarDireitos(TPaginaTeste &APagina)
{
    APagina.ConfigurarPermissoesOperacao(SemDireitos, false, QStringLiteral("CATEGORIA_PRODUTO.CRIAR"),
                                         QStringLiteral("CATEGORIA_PRODUTO.ALTERAR"),
                                         QStringLiteral("CATEGORIA_PRODUTO.EXCLUIR"));
}

} // namespace

} // namespace tst_crud

Q_DECLARE_METATYPE(TEstadoCrud)

namespace tst_crud {

class TTesteCrud : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void criacao();
    void soOCartaoMostradoEMedido();
    void estados_data();
    void estados();
    void teclas_data();
    void teclas();
    void enterNaListaAbre();
    void direitos_data();
    void direitos();
    void acaoOculta();
    void paginacao();
    void pesquisaQueFalhaMantemPagina();
    void editarSemSelecao();
    void quedasDeNovoEEditar();
    void salvarFiltraExcecoes_data();
    void salvarFiltraExcecoes();
    void salvarRecusadoPelaValidacao();
    void processando();
    void guardaDeProcessamento();
    void acoesDoRodape();
    void identificacaoESelos();
    void visualConsulta();
    void contagemInteira_data();
    void contagemInteira();
};

void TTesteCrud::criacao()
{
    auto pagina = NovaPagina();
    QCOMPARE(pagina->EstadoCrud(), ecNavegando);
    QCOMPARE(pagina->PaginaAtual(), 1);
    QVERIFY(!pagina->TemProximaPagina());
    QCOMPARE(pagina->Cartoes()->currentWidget(), pagina->CartaoConsulta());
    QCOMPARE(pagina->RotuloPagina()->text(), QStringLiteral("Página 1"));
    QCOMPARE(BotoesVisiveis(*pagina), QStringLiteral("Novo,Editar,Excluir,Fechar"));
    QCOMPARE(BotoesHabilitados(*pagina),
             QStringLiteral("Pesquisar,Novo,Editar,Excluir,Cancelar,Voltar,Fechar"));
    // The page's own steps ran inside the base's creation.
    QVERIFY(pagina->AcoesNaCriacao >= 1);
    QCOMPARE(pagina->GradesNaCriacao, 1);
    QCOMPARE(pagina->Grade()->verticalHeader()->defaultSectionSize(), 34);
    QCOMPARE(pagina->Grade()->selectionBehavior(), QAbstractItemView::SelectRows);
    QVERIFY(pagina->ModoLeitura());
    QCOMPARE(pagina->TamanhoPagina(), 3);
    // Nothing is searched until someone asks.
    QVERIFY(pagina->Passos.isEmpty());
    // Every caption fits its button whatever the machine's font (at least the design's 130 pixels).
    for (const char *nome : {"btnNovo", "btnEditar", "btnExcluir", "btnSalvar", "btnCancelar", "btnVoltar",
                             "btnFechar", "btnPesquisar"}) {
        TBotao *botao = pagina->Botao(nome);
        QVERIFY2(botao->width() >= std::max(130, botao->LarguraIdeal()), nome);
    }
    // The spacer stays below the page's sections.
    auto *conteudo = pagina->AreaEdicao();
    auto *espacador = conteudo->findChild<QWidget *>(QStringLiteral("pnlEspacadorRodape"));
    QVERIFY(conteudo->layout()->indexOf(espacador) >
            conteudo->layout()->indexOf(pagina->edtNome->parentWidget()));
}

void TTesteCrud::soOCartaoMostradoEMedido()
{
    // A page shown on its list never lays out its edit card: its size follows the card shown, so opening a
    // page does not measure every field of a card nobody sees yet.
    auto pagina = NovaPagina();
    pagina->resize(1054, 604);
    pagina->show();
    QVERIFY(QTest::qWaitForWindowExposed(pagina.get()));
    QCoreApplication::processEvents();
    QCOMPARE(pagina->DicaEdicao->Consultas, 0);
    QCOMPARE(pagina->Cartoes()->sizeHint(), pagina->CartaoConsulta()->sizeHint());

    pagina->btnNovoClick();
    QCoreApplication::processEvents();
    QCOMPARE(pagina->Cartoes()->currentWidget(), pagina->CartaoEdicao());
    QVERIFY(pagina->DicaEdicao->Consultas > 0);
    QCOMPARE(pagina->Cartoes()->sizeHint(), pagina->CartaoEdicao()->sizeHint());
}

void TTesteCrud::estados_data()
{
    QTest::addColumn<TEstadoCrud>("estado");
    QTest::addColumn<bool>("cartaoEdicao");
    QTest::addColumn<bool>("somenteLeitura");
    QTest::addColumn<QString>("modo");
    QTest::addColumn<QString>("visiveis");
    QTest::addColumn<QString>("habilitados");

    QTest::newRow("visualizando") << ecVisualizando << true << true << QStringLiteral("Visualizando")
                                  << QStringLiteral("Editar,Excluir,Voltar,Fechar")
                                  << QStringLiteral("Novo,Editar,Excluir,Cancelar,Voltar,Fechar");
    QTest::newRow("incluindo") << ecIncluindo << true << false << QStringLiteral("Novo")
                               << QStringLiteral("Salvar,Cancelar")
                               << QStringLiteral("Novo,Editar,Excluir,Salvar,Cancelar,Voltar,Fechar");
    QTest::newRow("editando") << ecEditando << true << false << QStringLiteral("Editando")
                              << QStringLiteral("Salvar,Cancelar")
                              << QStringLiteral("Novo,Editar,Excluir,Salvar,Cancelar,Voltar,Fechar");
    QTest::newRow("navegando") << ecNavegando << false << true << QString()
                               << QStringLiteral("Novo,Editar,Excluir,Fechar")
                               << QStringLiteral("Pesquisar,Novo,Editar,Excluir,Cancelar,Voltar,Fechar");
}

void TTesteCrud::estados()
{
    QFETCH(TEstadoCrud, estado);
    QFETCH(bool, cartaoEdicao);
    QFETCH(bool, somenteLeitura);
    QFETCH(QString, modo);
    QFETCH(QString, visiveis);
    QFETCH(QString, habilitados);

    auto pagina = NovaPagina();
    // Start from another state so that every row is a real change.
    pagina->MudarEstado(estado == ecEditando ? ecVisualizando : ecEditando);
    pagina->DefinirIdentificacao(QStringLiteral("Código 7"));
    pagina->MudarEstado(estado);

    QCOMPARE(pagina->EstadoCrud(), estado);
    QCOMPARE(pagina->Cartoes()->currentWidget(),
             cartaoEdicao ? pagina->CartaoEdicao() : pagina->CartaoConsulta());
    QCOMPARE(pagina->SomenteLeitura(), somenteLeitura);
    QCOMPARE(pagina->edtNome->isReadOnly(), somenteLeitura);
    QCOMPARE(pagina->ModoLeitura()->Ativo(), somenteLeitura);
    QCOMPARE(pagina->SeloModo()->Texto(), modo);
    QCOMPARE(BotoesVisiveis(*pagina), visiveis);
    QCOMPARE(BotoesHabilitados(*pagina), habilitados);
    const bool limpa = estado == ecNavegando || estado == ecIncluindo;
    QCOMPARE(pagina->TextoIdentificacao().isEmpty(), limpa);
}

void TTesteCrud::teclas_data()
{
    QTest::addColumn<TEstadoCrud>("inicial");
    QTest::addColumn<bool>("comDireitos");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<Qt::KeyboardModifiers>("modificadores");
    QTest::addColumn<bool>("consumida");
    QTest::addColumn<TEstadoCrud>("final");
    QTest::addColumn<QString>("passos");
    QTest::addColumn<bool>("fechou");

    const Qt::KeyboardModifiers nada = Qt::NoModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const QString sem;
    const QString salvou = QStringLiteral("SalvarRegistro");

    QTest::newRow("F2 lista") << ecNavegando << true << int(Qt::Key_F2) << nada << true << ecIncluindo
                              << QStringLiteral("PrepararNovo") << false;
    QTest::newRow("F2 lista sem direito")
        << ecNavegando << false << int(Qt::Key_F2) << nada << true << ecNavegando << sem << false;
    QTest::newRow("Shift+F2 passa") << ecNavegando << true << int(Qt::Key_F2) << shift << false << ecNavegando
                                    << sem << false;
    QTest::newRow("F2 fora da lista")
        << ecVisualizando << true << int(Qt::Key_F2) << nada << false << ecVisualizando << sem << false;
    QTest::newRow("F4 lista") << ecNavegando << true << int(Qt::Key_F4) << nada << true << ecEditando
                              << QStringLiteral("CarregarRegistro,PrepararEdicao") << false;
    QTest::newRow("F4 lista sem direito")
        << ecNavegando << false << int(Qt::Key_F4) << nada << true << ecNavegando << sem << false;
    QTest::newRow("F4 registro") << ecVisualizando << true << int(Qt::Key_F4) << nada << true << ecEditando
                                 << QStringLiteral("PrepararEdicao") << false;
    QTest::newRow("F4 registro sem direito")
        << ecVisualizando << false << int(Qt::Key_F4) << nada << true << ecVisualizando << sem << false;
    QTest::newRow("F4 editando passa")
        << ecEditando << true << int(Qt::Key_F4) << nada << false << ecEditando << sem << false;
    QTest::newRow("F5 lista") << ecNavegando << true << int(Qt::Key_F5) << nada << true << ecNavegando
                              << QStringLiteral("PesquisarPagina") << false;
    QTest::newRow("F5 lista sem direitos") << ecNavegando << false << int(Qt::Key_F5) << nada << true
                                           << ecNavegando << QStringLiteral("PesquisarPagina") << false;
    QTest::newRow("F5 registro passa")
        << ecVisualizando << true << int(Qt::Key_F5) << nada << false << ecVisualizando << sem << false;
    QTest::newRow("Ctrl+S incluindo")
        << ecIncluindo << true << int(Qt::Key_S) << ctrl << true << ecVisualizando << salvou << false;
    QTest::newRow("Ctrl+Shift+S editando") << ecEditando << true << int(Qt::Key_S) << (ctrl | shift) << true
                                           << ecVisualizando << salvou << false;
    QTest::newRow("Ctrl+S sem direito")
        << ecEditando << false << int(Qt::Key_S) << ctrl << true << ecEditando << sem << false;
    QTest::newRow("S sem Ctrl passa")
        << ecEditando << true << int(Qt::Key_S) << nada << false << ecEditando << sem << false;
    QTest::newRow("Ctrl+S na lista passa")
        << ecNavegando << true << int(Qt::Key_S) << ctrl << false << ecNavegando << sem << false;
    QTest::newRow("Esc incluindo") << ecIncluindo << true << int(Qt::Key_Escape) << nada << true
                                   << ecNavegando << QStringLiteral("CancelarEdicao") << false;
    QTest::newRow("Esc editando") << ecEditando << true << int(Qt::Key_Escape) << nada << true
                                  << ecVisualizando << QStringLiteral("CancelarEdicao") << false;
    QTest::newRow("Shift+Esc editando") << ecEditando << false << int(Qt::Key_Escape) << shift << true
                                        << ecVisualizando << QStringLiteral("CancelarEdicao") << false;
    QTest::newRow("Esc registro") << ecVisualizando << true << int(Qt::Key_Escape) << nada << true
                                  << ecNavegando << sem << false;
    QTest::newRow("Shift+Esc registro")
        << ecVisualizando << true << int(Qt::Key_Escape) << shift << true << ecNavegando << sem << false;
    QTest::newRow("Esc lista fecha") << ecNavegando << true << int(Qt::Key_Escape) << nada << true
                                     << ecNavegando << sem << true;
    QTest::newRow("Shift+Esc lista fecha")
        << ecNavegando << false << int(Qt::Key_Escape) << shift << true << ecNavegando << sem << true;
    QTest::newRow("outra tecla passa")
        << ecNavegando << true << int(Qt::Key_F3) << nada << false << ecNavegando << sem << false;
}

void TTesteCrud::teclas()
{
    QFETCH(TEstadoCrud, inicial);
    QFETCH(bool, comDireitos);
    QFETCH(int, tecla);
    QFETCH(Qt::KeyboardModifiers, modificadores);
    QFETCH(bool, consumida);
    QFETCH(TEstadoCrud, final);
    QFETCH(QString, passos);
    QFETCH(bool, fechou);

    TDialogosRoteirizadosInstalados dialogos;
    auto pagina = NovaPagina();
    pagina->show();
    QVERIFY(QTest::qWaitForWindowExposed(pagina.get()));
    pagina->Grade()->setRowCount(1);
    pagina->Grade()->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Registro 1")));
    pagina->Grade()->setCurrentCell(0, 0);
    pagina->edtNome->setText(QStringLiteral("Digitado"));
    if (!comDireitos)
        RetirarDireitos(*pagina);
    pagina->MudarEstado(inicial);
    pagina->Passos.clear();

    QCOMPARE(Tecla(*pagina, tecla, modificadores), consumida);
    QCOMPARE(pagina->EstadoCrud(), final);
    QCOMPARE(pagina->Passos.join(QLatin1Char(',')), passos);
    QCOMPARE(pagina->Fechamentos > 0, fechou);
    QCOMPARE(dialogos->Chamadas().size(), 0);
}

// Enter on the list's row opens it for viewing (the keyboard's way to a record F4 may not edit); the same key
// elsewhere on the page stays Enter-as-Tab.
void TTesteCrud::enterNaListaAbre()
{
    TDialogosRoteirizadosInstalados dialogos;
    auto pagina = NovaPagina();
    pagina->show();
    QApplication::setActiveWindow(pagina.get());
    QVERIFY(QTest::qWaitForWindowActive(pagina.get()));
    pagina->Grade()->setRowCount(1);
    pagina->Grade()->setItem(0, 0, new QTableWidgetItem(QStringLiteral("Registro 1")));
    pagina->Grade()->setCurrentCell(0, 0);
    pagina->MudarEstado(ecNavegando);
    pagina->Grade()->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(pagina->Grade()));
    pagina->Passos.clear();

    QTest::keyClick(pagina->Grade(), Qt::Key_Return);
    QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
    QCOMPARE(pagina->Passos.join(QLatin1Char(',')), QStringLiteral("CarregarRegistro"));

    // Back in the list, Enter from the keypad does the same; Ctrl+Enter does not.
    pagina->MudarEstado(ecNavegando);
    pagina->Grade()->setFocus();
    pagina->Passos.clear();
    QTest::keyClick(pagina->Grade(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
    pagina->MudarEstado(ecNavegando);
    pagina->Grade()->setFocus();
    pagina->Passos.clear();
    QTest::keyClick(pagina->Grade(), Qt::Key_Return, Qt::ControlModifier);
    QCOMPARE(pagina->EstadoCrud(), ecNavegando);
    QCOMPARE(pagina->Passos.join(QLatin1Char(',')), QString());
    QCOMPARE(dialogos->Chamadas().size(), 0);
}

void TTesteCrud::direitos_data()
{
    QTest::addColumn<QStringList>("permissoes");
    QTest::addColumn<bool>("administrador");
    QTest::addColumn<QString>("criar");
    QTest::addColumn<QString>("alterar");
    QTest::addColumn<QString>("excluir");
    QTest::addColumn<QString>("concedidos");

    const QString criar = QStringLiteral("CATEGORIA_PRODUTO.CRIAR");
    const QString alterar = QStringLiteral("CATEGORIA_PRODUTO.ALTERAR");
    const QString excluir = QStringLiteral("CATEGORIA_PRODUTO.EXCLUIR");
    QTest::newRow("nenhum") << SemDireitos << false << criar << alterar << excluir << QString();
    QTest::newRow("administrador") << QStringList() << true << criar << alterar << excluir
                                   << QStringLiteral("Novo,Editar,Excluir");
    QTest::newRow("letras em outra caixa")
        << QStringList{QStringLiteral("categoria_produto.criar"), QStringLiteral("Categoria_Produto.Excluir")}
        << false << criar << alterar << excluir << QStringLiteral("Novo,Excluir");
    QTest::newRow("codigo em branco vale para todos")
        << SemDireitos << false << QStringLiteral(" \t\r\n") << QString() << excluir
        << QStringLiteral("Novo,Editar");
    QTest::newRow("comparacao sem aparar") << QStringList{QStringLiteral(" CATEGORIA_PRODUTO.ALTERAR")}
                                           << false << criar << alterar << excluir << QString();
    QTest::newRow("caixa so em ASCII") << QStringList{QStringLiteral("ação.criar")} << false
                                       << QStringLiteral("AÇÃO.CRIAR") << alterar << excluir << QString();
}

void TTesteCrud::direitos()
{
    QFETCH(QStringList, permissoes);
    QFETCH(bool, administrador);
    QFETCH(QString, criar);
    QFETCH(QString, alterar);
    QFETCH(QString, excluir);
    QFETCH(QString, concedidos);

    auto pagina = NovaPagina();
    pagina->ConfigurarPermissoesOperacao(permissoes, administrador, criar, alterar, excluir);
    QStringList obtidos;
    if (pagina->PodeIncluir())
        obtidos.append(QStringLiteral("Novo"));
    if (pagina->PodeAlterar())
        obtidos.append(QStringLiteral("Editar"));
    if (pagina->PodeExcluir())
        obtidos.append(QStringLiteral("Excluir"));
    QCOMPARE(obtidos.join(QLatin1Char(',')), concedidos);
    // The footer follows at once.
    QCOMPARE(pagina->Botao("btnNovo")->isEnabled(), pagina->PodeIncluir());
    QCOMPARE(pagina->Botao("btnEditar")->isEnabled(), pagina->PodeAlterar());
    QCOMPARE(pagina->Botao("btnExcluir")->isEnabled(), pagina->PodeExcluir());
    // Salvar follows the right of the editing state.
    pagina->MudarEstado(ecEditando);
    QCOMPARE(pagina->Botao("btnSalvar")->isEnabled(), pagina->PodeAlterar());
    pagina->MudarEstado(ecIncluindo);
    QCOMPARE(pagina->Botao("btnSalvar")->isEnabled(), pagina->PodeIncluir());
}

void TTesteCrud::acaoOculta()
{
    auto pagina = NovaPagina();
    pagina->OcultarAcao(acNovo);
    pagina->OcultarAcao(acNovo);
    pagina->OcultarAcao(acExcluir);
    for (TEstadoCrud estado : {ecNavegando, ecVisualizando, ecIncluindo, ecEditando, ecNavegando}) {
        pagina->MudarEstado(estado);
        QVERIFY(pagina->Botao("btnNovo")->isHidden());
        QVERIFY(pagina->Botao("btnExcluir")->isHidden());
    }
    QCOMPARE(BotoesVisiveis(*pagina), QStringLiteral("Editar,Fechar"));
    QVERIFY(Tecla(*pagina, Qt::Key_F2, Qt::NoModifier));
    pagina->btnNovoClick();
    pagina->btnExcluirClick();
    QCOMPARE(pagina->EstadoCrud(), ecNavegando);
    QVERIFY(pagina->Passos.isEmpty());
}

void TTesteCrud::paginacao()
{
    auto pagina = NovaPagina();
    auto *anterior = pagina->Botao("btnPaginaAnterior");
    auto *proximo = pagina->Botao("btnProximaPagina");

    pagina->btnPesquisarClick();
    QVERIFY(pagina->ProcessandoNaPesquisa);
    QVERIFY(!pagina->Processando());
    QCOMPARE(pagina->Grade()->rowCount(), 3);
    QCOMPARE(pagina->RotuloPagina()->text(), QStringLiteral("Página 1"));
    QVERIFY(!anterior->isEnabled());
    QVERIFY(proximo->isEnabled());

    pagina->btnProximaPaginaClick();
    // The flag is cleared before each fetch, so a page that forgets to answer never offers a next page.
    QVERIFY(!pagina->ProximaNaEntradaDaPesquisa);
    pagina->btnProximaPaginaClick();
    QCOMPARE(pagina->PaginaAtual(), 3);
    QCOMPARE(pagina->Grade()->rowCount(), 1);
    QCOMPARE(pagina->Grade()->item(0, 0)->text(), QStringLiteral("Registro 7"));
    QVERIFY(anterior->isEnabled());
    QVERIFY(!proximo->isEnabled());
    pagina->btnProximaPaginaClick(); // no next page: nothing
    QCOMPARE(pagina->PaginaAtual(), 3);

    pagina->btnPaginaAnteriorClick();
    QCOMPARE(pagina->RotuloPagina()->text(), QStringLiteral("Página 2"));
    QVERIFY(anterior->isEnabled());
    QVERIFY(proximo->isEnabled());

    // Outside the list both are off.
    pagina->MudarEstado(ecVisualizando);
    QVERIFY(!anterior->isEnabled());
    QVERIFY(!proximo->isEnabled());
    pagina->MudarEstado(ecNavegando);

    // Pesquisar starts again at page 1.
    pagina->btnPesquisarClick();
    QCOMPARE(pagina->PaginaAtual(), 1);
    QVERIFY(!anterior->isEnabled());
}

void TTesteCrud::pesquisaQueFalhaMantemPagina()
{
    auto pagina = NovaPagina();
    pagina->btnPesquisarClick();
    pagina->btnProximaPaginaClick();
    QCOMPARE(pagina->PaginaAtual(), 2);
    QVERIFY(pagina->TemProximaPagina());

    pagina->Falha = [](const QString &) {
        throw EInvalidOpException(QStringLiteral("Servidor indisponível."));
    };
    QVERIFY_THROWS_EXCEPTION(EInvalidOpException, pagina->btnProximaPaginaClick());
    QCOMPARE(pagina->PaginaAtual(), 2);
    QVERIFY(pagina->TemProximaPagina());
    QCOMPARE(pagina->RotuloPagina()->text(), QStringLiteral("Página 2"));
    QVERIFY(pagina->Botao("btnProximaPagina")->isEnabled());
    QVERIFY(!pagina->Processando());
    QCOMPARE(pagina->Grade()->item(0, 0)->text(), QStringLiteral("Registro 4"));

    QVERIFY_THROWS_EXCEPTION(EInvalidOpException, pagina->btnPesquisarClick());
    QCOMPARE(pagina->PaginaAtual(), 2);
    QVERIFY(pagina->TemProximaPagina());
}

void TTesteCrud::editarSemSelecao()
{
    auto pagina = NovaPagina();
    pagina->Grade()->setRowCount(0);
    try {
        pagina->btnEditarClick();
        QFAIL("Editar without a selected row must raise the page's message");
    } catch (const EInvalidOpException &E) {
        QCOMPARE(E.Message(), QStringLiteral("Selecione um registro."));
    }
    QCOMPARE(pagina->EstadoCrud(), ecNavegando);
    QCOMPARE(pagina->Passos, QStringList{QStringLiteral("CarregarRegistro")});

    // A double click loads the record and shows it read-only.
    pagina->btnPesquisarClick();
    pagina->Grade()->setCurrentCell(1, 0);
    pagina->grdResultadosDblClick();
    QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
    QCOMPARE(pagina->edtNome->text(), QStringLiteral("Registro 2"));
}

void TTesteCrud::quedasDeNovoEEditar()
{
    auto pagina = NovaPagina();
    pagina->Falha = [](const QString &APasso) {
        if (APasso == QLatin1String("PrepararNovo") || APasso == QLatin1String("PrepararEdicao"))
            throw std::runtime_error("falhou");
    };
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, pagina->btnNovoClick());
    QCOMPARE(pagina->EstadoCrud(), ecNavegando);

    pagina->MudarEstado(ecVisualizando);
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, pagina->btnEditarClick());
    QCOMPARE(pagina->EstadoCrud(), ecVisualizando);

    // Cancelar from a new record goes back to the list, from an edit to the record; Voltar to the list.
    pagina->Falha = nullptr;
    pagina->btnNovoClick();
    pagina->btnCancelarClick();
    QCOMPARE(pagina->EstadoCrud(), ecNavegando);
    pagina->MudarEstado(ecEditando);
    pagina->btnCancelarClick();
    QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
    pagina->btnVoltarClick();
    QCOMPARE(pagina->EstadoCrud(), ecNavegando);
}

void TTesteCrud::salvarFiltraExcecoes_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("aviso");

    QTest::newRow("EInvalidOpException") << 0 << true;
    QTest::newRow("EInvalidOperation") << 1 << true;
    QTest::newRow("EHTTPErro") << 2 << true;
    QTest::newRow("descendente") << 3 << true;
    QTest::newRow("outra Exception") << 4 << false;
    QTest::newRow("excecao padrao") << 5 << false;
}

void TTesteCrud::salvarFiltraExcecoes()
{
    QFETCH(int, tipo);
    QFETCH(bool, aviso);

    TDialogosRoteirizadosInstalados dialogos;
    auto pagina = NovaPagina();
    pagina->MudarEstado(ecVisualizando);
    pagina->btnEditarClick();
    pagina->edtNome->setText(QStringLiteral("Nome digitado"));
    const QString mensagem = QStringLiteral("Registro alterado por outro usuário.");
    pagina->Falha = [&](const QString &APasso) {
        if (APasso != QLatin1String("SalvarRegistro"))
            return;
        QVERIFY(pagina->Processando());
        switch (tipo) {
        case 0:
            throw EInvalidOpException(mensagem);
        case 1:
            throw EInvalidOperation(mensagem);
        case 2:
            throw EHTTPErro(mensagem, 409, QStringLiteral("CONFLITO"), QStringLiteral("req-1"));
        case 3:
            throw ERecusaDerivada(mensagem);
        case 4:
            throw EArgumentException(mensagem);
        default:
            throw std::runtime_error("outra");
        }
    };

    if (aviso) {
        pagina->btnSalvarClick();
        const auto avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos.first().Texto, mensagem);
    } else {
        bool propagou = false;
        try {
            pagina->btnSalvarClick();
        } catch (...) {
            propagou = true;
        }
        QVERIFY(propagou);
        QCOMPARE(dialogos->Chamadas().size(), 0);
    }
    QCOMPARE(pagina->EstadoCrud(), ecEditando);
    QCOMPARE(pagina->edtNome->text(), QStringLiteral("Nome digitado"));
    QVERIFY(!pagina->edtNome->isReadOnly());
    QVERIFY(!pagina->Processando());
    QVERIFY(!QApplication::overrideCursor());
    QVERIFY(pagina->Botao("btnSalvar")->isEnabled());
}

void TTesteCrud::salvarRecusadoPelaValidacao()
{
    TDialogosRoteirizadosInstalados dialogos;
    auto pagina = NovaPagina();
    pagina->btnNovoClick();
    QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
    pagina->btnSalvarClick();
    QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
    QVERIFY(!pagina->Passos.contains(QStringLiteral("SalvarRegistro")));
    QCOMPARE(pagina->Marcas(), 1);

    // The marks go with the next state change; a valid save shows the record read-only.
    pagina->edtNome->setText(QStringLiteral("Nova categoria"));
    pagina->btnSalvarClick();
    QCOMPARE(pagina->EstadoCrud(), ecVisualizando);
    QCOMPARE(pagina->Registros.last(), QStringLiteral("Nova categoria"));
    QCOMPARE(pagina->Marcas(), 0);
    QCOMPARE(dialogos->Chamadas().size(), 0);
}

void TTesteCrud::processando()
{
    auto pagina = NovaPagina();
    pagina->btnPesquisarClick();
    pagina->Grade()->setCurrentCell(0, 0);
    pagina->DefinirProcessando(true);
    QVERIFY(QApplication::overrideCursor());
    QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QCOMPARE(BotoesHabilitados(*pagina), QString());

    for (int tecla : {int(Qt::Key_F2), int(Qt::Key_F4), int(Qt::Key_F5), int(Qt::Key_Escape)})
        QVERIFY(!Tecla(*pagina, tecla, Qt::NoModifier));
    pagina->Passos.clear();
    pagina->btnPesquisarClick();
    pagina->btnProximaPaginaClick();
    pagina->grdResultadosDblClick();
    QVERIFY(pagina->Passos.isEmpty());
    QCOMPARE(pagina->EstadoCrud(), ecNavegando);
    QCOMPARE(pagina->PaginaAtual(), 1);
    QCOMPARE(pagina->Fechamentos, 0);

    pagina->DefinirProcessando(true); // unchanged: the cursor is not pushed twice
    pagina->DefinirProcessando(false);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(BotoesHabilitados(*pagina),
             QStringLiteral("Pesquisar,Novo,Editar,Excluir,Cancelar,Voltar,Fechar,ProximaPagina"));
}

// The busy guard puts back what it found, also when the step raises and when guards nest.
void TTesteCrud::guardaDeProcessamento()
{
    auto pagina = NovaPagina();
    {
        const TfrmBaseCrud::TProcessamento externa(*pagina);
        QVERIFY(pagina->Processando());
        {
            const TfrmBaseCrud::TProcessamento interna(*pagina);
            QVERIFY(pagina->Processando());
        }
        QVERIFY(pagina->Processando());
        QCOMPARE(BotoesHabilitados(*pagina), QString());
    }
    QVERIFY(!pagina->Processando());
    QVERIFY(!QApplication::overrideCursor());
    try {
        const TfrmBaseCrud::TProcessamento processamento(*pagina);
        throw EInvalidOpException(QStringLiteral("falhou"));
    } catch (const EInvalidOpException &) {
    }
    QVERIFY(!pagina->Processando());
    QVERIFY(!QApplication::overrideCursor());
}

// A page's own footer actions: in their group, shown in the states they name, off while busy.
void TTesteCrud::acoesDoRodape()
{
    auto pagina = NovaPagina();
    bool permitida = true;
    TBotao *finalizar = pagina->AdicionarAcaoRodape(
        "btnFinalizar", QStringLiteral("Finalizar"), bsSucesso,
        [](TEstadoCrud AEstado) { return AEstado == ecVisualizando; }, false,
        [&permitida] { return permitida; });
    TBotao *mais = pagina->AdicionarAcaoRodape(
        "btnMaisAcoes", QStringLiteral("Mais ações"), bsSecundario,
        [](TEstadoCrud AEstado) { return AEstado != ecIncluindo; }, true);
    QCOMPARE(pagina->findChild<TBotao *>(QStringLiteral("btnFinalizar")), finalizar);
    auto *layout = static_cast<QBoxLayout *>(finalizar->parentWidget()->layout());
    // Left group: after the base's buttons, before the stretch; right group: before Voltar.
    QCOMPARE(layout->indexOf(finalizar), layout->indexOf(pagina->Botao("btnCancelar")) + 1);
    QVERIFY(layout->itemAt(layout->indexOf(finalizar) + 1)->spacerItem());
    QCOMPARE(layout->indexOf(mais) + 1, layout->indexOf(pagina->Botao("btnVoltar")));
    QVERIFY(finalizar->width() >= finalizar->LarguraIdeal());

    const QList<QPair<TEstadoCrud, QPair<bool, bool>>> casos = {{ecNavegando, {false, true}},
                                                                {ecVisualizando, {true, true}},
                                                                {ecIncluindo, {false, false}},
                                                                {ecEditando, {false, true}}};
    for (const auto &[estado, visiveis] : casos) {
        pagina->MudarEstado(estado);
        QCOMPARE(!finalizar->isHidden(), visiveis.first);
        QCOMPARE(!mais->isHidden(), visiveis.second);
    }
    pagina->MudarEstado(ecVisualizando);
    QVERIFY(finalizar->isEnabled());
    permitida = false;
    pagina->DefinirProcessando(true);
    pagina->DefinirProcessando(false);
    QVERIFY(!finalizar->isEnabled());
    permitida = true;
    pagina->DefinirProcessando(true);
    QVERIFY(!finalizar->isEnabled() && !mais->isEnabled());
    pagina->DefinirProcessando(false);
    QVERIFY(finalizar->isEnabled() && mais->isEnabled());
}

void TTesteCrud::identificacaoESelos()
{
    auto pagina = NovaPagina();
    pagina->MudarEstado(ecVisualizando);
    pagina->DefinirIdentificacao(QStringLiteral("Bebidas"));
    pagina->DefinirSituacao(QStringLiteral("Ativo"), stSucesso, QString());
    pagina->PosicionarIdentificacao(pagina->pnlCabecalhoSecao);
    QCOMPARE(pagina->Identificacao()->text(), QStringLiteral("|  Bebidas"));
    QCOMPARE(pagina->SeloSituacao()->Texto(), QStringLiteral("Ativo"));
    QCOMPARE(pagina->SeloSituacao()->Tom(), stSucesso);
    QCOMPARE(pagina->SeloModo()->Texto(), QStringLiteral("Visualizando"));
    // The group sits in the header right after its left-aligned label.
    QVERIFY(pagina->pnlCabecalhoSecao->isAncestorOf(pagina->SeloModo()));
    auto *grupo = pagina->Identificacao()->parentWidget();
    QCOMPARE(pagina->pnlCabecalhoSecao->layout()->indexOf(grupo), 1);

    pagina->MudarEstado(ecEditando);
    QCOMPARE(pagina->Identificacao()->text(), QStringLiteral("|  Bebidas"));
    pagina->MudarEstado(ecNavegando);
    QCOMPARE(pagina->Identificacao()->text(), QString());
    QCOMPARE(pagina->SeloSituacao()->Texto(), QString());
    QCOMPARE(pagina->SeloModo()->Texto(), QString());

    pagina->AplicarAzulDeAcao();
    QVERIFY(pagina->SeloModo()->AzulDeAcao());
    QCOMPARE(pagina->SeloModo()->Tom(), stInformacao);
}

void TTesteCrud::visualConsulta()
{
    auto pagina = NovaPagina();
    auto *novo = pagina->Botao("btnNovo");
    const QColor corDesenho = novo->CorFundo();
    QVERIFY(!pagina->VisualConsulta());
    pagina->AtualizarResumoConsulta(3, QStringLiteral("x")); // nothing to update yet

    pagina->ConfigurarVisualConsulta(QStringLiteral("Categorias"), QStringLiteral("categorias"));
    auto *visual = pagina->VisualConsulta();
    QVERIFY(visual);
    pagina->ConfigurarVisualConsulta(QStringLiteral("Outro título"), QStringLiteral("outros"));
    QCOMPARE(pagina->VisualConsulta(), visual);
    QCOMPARE(visual->Contagem()->text(), QStringLiteral("0 categorias nesta página"));
    QCOMPARE(visual->Selecao()->toolTip(), QStringLiteral("Pressione Pesquisar ou F5 para consultar."));
    QCOMPARE(pagina->Botao("btnPaginaAnterior")->toolTip(), QStringLiteral("Página anterior"));
    QCOMPARE(pagina->Botao("btnProximaPagina")->toolTip(), QStringLiteral("Próxima página"));

    pagina->AtualizarResumoConsulta(3, QStringLiteral("Registro 2 selecionado"));
    QCOMPARE(visual->Contagem()->text(), QStringLiteral("3 categorias nesta página"));
    QCOMPARE(visual->Selecao()->toolTip(), QStringLiteral("Registro 2 selecionado"));
    // One record, in the singular.
    pagina->AtualizarResumoConsulta(1, QStringLiteral("Registro 1 selecionado"));
    QCOMPARE(visual->Contagem()->text(), QStringLiteral("1 categoria nesta página"));
    pagina->AtualizarResumoConsulta(3, QStringLiteral("Registro 2 selecionado"));

    // The query look belongs to the list; the design look comes back outside it.
    QVERIFY(visual->RodapeAtivo());
    QCOMPARE(novo->CorFundo(), CorPaleta(11));
    pagina->MudarEstado(ecVisualizando);
    QVERIFY(!visual->RodapeAtivo());
    QCOMPARE(novo->CorFundo(), corDesenho);
    pagina->MudarEstado(ecNavegando);
    QVERIFY(visual->RodapeAtivo());

    // The pager's controls follow the card's width.
    pagina->resize(1000, 600);
    pagina->show();
    QVERIFY(QTest::qWaitForWindowExposed(pagina.get()));
    auto *paginacao = pagina->RotuloPagina()->parentWidget();
    QTRY_COMPARE(pagina->Botao("btnProximaPagina")->x(), paginacao->contentsRect().width() - 46);
    QCOMPARE(visual->Titulo()->text(), QStringLiteral("Categorias"));
}

QUELVORA_TESTE_MAIN(tst_crud, TTesteCrud)
// The record count in the list's header reads whole, however long the register's name: it takes the room its
// text needs, the title giving it up, and the two never meet.
void TTesteCrud::contagemInteira_data()
{
    QTest::addColumn<QString>("registros");
    QTest::newRow("nome curto") << QStringLiteral("categorias");
    QTest::newRow("condições de pagamento") << QStringLiteral("condições de pagamento");
    QTest::newRow("nome longo") << QStringLiteral("motivos de encerramento do pedido de venda");
}

void TTesteCrud::contagemInteira()
{
    QFETCH(QString, registros);
    auto pagina = NovaPagina();
    pagina->ConfigurarVisualConsulta(QStringLiteral("Cadastro de teste"), registros);
    pagina->resize(1000, 600);
    pagina->show();
    QVERIFY(QTest::qWaitForWindowExposed(pagina.get()));
    pagina->AtualizarResumoConsulta(25, QString());
    QCoreApplication::processEvents();
    const TConsultaVisual *visual = pagina->VisualConsulta();
    const QLabel *contagem = visual->Contagem();
    const QLabel *titulo = visual->Titulo();
    QVERIFY2(contagem->width() >= contagem->sizeHint().width(), qPrintable(contagem->text()));
    QVERIFY(visual->Cabecalho()->rect().contains(contagem->geometry()));
    QVERIFY(titulo->geometry().right() < contagem->geometry().left());
}

} // namespace tst_crud

#include "tst_crud.moc"
