/*
 * Drives simple register pages with simulated keys and clicks against a scripted HTTP server, then
 * checks what they show, which dialogs they raise and the exact requests they send. Before every
 * test a fresh session logs in and a page is built through the main window's registry and shown. A
 * test scripts the routes and dialog answers it needs first, then acts, then reads back the
 * recorded requests and dialog calls. One data-driven test covers the eight registered pages; the
 * others go deep on the address type page. Session and page are shared members, and the page must
 * be destroyed before the session.
 */
#include "catalog/form_base_cadastro_simples.h"
#include "catalog/paginas_catalogo.h"
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/estilo_consulta.h"
#include "framework/ui/grade.h"
#include "framework/ui/padrao_visual.h"
#include "framework/ui/painel.h"
#include "framework/ui/regua.h"
#include "framework/ui/selo.h"
#include "framework/ui/validacao.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_paginas_cadastro_simples {

namespace {

// The list target with an empty search text. The query string is part of the target, so a search
// with text needs a route of its own, as pesquisaPreencheGradeEResumo() sets up.
const QByteArray GAlvoLista = "/v1/tipos-endereco?somente_ativos=false&pesquisa=";

// The default (1), an inactive one (2) and one whose description is blank (7).
const QByteArray GListaTiposEndereco =
    "{\"dados\":["
    "{\"id_tipo_endereco\":1,\"uuid_tipo_endereco\":\"u-1\",\"descricao_tipo_endereco\":\"Residencial\","
    "\"ativo\":true,\"tipo_endereco_padrao\":true,\"versao\":3},"
    "{\"id_tipo_endereco\":2,\"descricao_tipo_endereco\":\"Comercial\",\"ativo\":false,"
    "\"tipo_endereco_padrao\":false,\"versao\":5},"
    "{\"id_tipo_endereco\":7,\"descricao_tipo_endereco\":\"   \",\"ativo\":true,"
    "\"tipo_endereco_padrao\":false,\"versao\":1}]}";

// Builds one record as the server would answer it. TipoEndereco(2, "Comercial", false, false, 5)
// gives id 2, "ativo":false, "tipo_endereco_padrao":false and "versao":5. The description is
// pasted in as it stands, so it must hold no quote, backslash or control character that JSON would
// need escaped.
QByteArray TipoEndereco(int AId, const char *ADescricao, bool AAtivo, bool APadrao, int AVersao)
{
    // Each arg() fills the lowest-numbered marker still left, so the order of the calls must
    // follow %1 to %5. A description with a percent sign and a digit in it would be taken for a
    // marker by the calls after it.
    return QStringLiteral("{\"id_tipo_endereco\":%1,\"descricao_tipo_endereco\":\"%2\",\"ativo\":%3,"
                          "\"tipo_endereco_padrao\":%4,\"versao\":%5}")
        .arg(AId)
        .arg(QString::fromUtf8(ADescricao))
        .arg(AAtivo ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(APadrao ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(AVersao)
        .toUtf8();
}

// How many pixels of the cell, drawn as the grid draws it, have exactly this colour.
int PixelsDaCor(QTableWidget *AGrade, int AColuna, int ALinha, const QColor &ACor)
{
    // A fixed 120 x 44 image without alpha, filled first because a new QImage holds undefined
    // pixels that could match the wanted colour by chance.
    QImage imagem(120, 44, QImage::Format_RGB32);
    imagem.fill(Qt::black);
    {
        // The inner block ends the painter before the pixels are read. The cell is drawn by the
        // grid's own adjustment object, so the count reflects the page's real column settings and
        // not a copy of them.
        QPainter pintor(&imagem);
        AjusteDaGrade(AGrade)->DesenharCelula(pintor, imagem.rect(), AColuna, ALinha, false, false);
    }
    int quantidade = 0;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (imagem.pixelColor(x, y) == ACor)
                ++quantidade;
    // The comparison is exact, so blended edge pixels don't count. Callers therefore test for
    // "more than 0" or "exactly 0" and not for a precise area.
    return quantidade;
}

} // namespace

// Qt Test runs the private slots in order of declaration, with init() and cleanup() around each
// test and around each data row. A slot ending in _data feeds the test of the same name. Helpers
// stay outside the slots section, or they would be run as tests.
class TTestePaginasCadastroSimples final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // Declared after FSessao so that it is destroyed first: the page is built on the session's
    // HTTP client and must not outlive it.
    std::unique_ptr<TfrmBaseCadastroSimples> FPagina;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }

    // The page the main window would open for this key, with these rights.
    TfrmBaseCadastroSimples *CriarPagina(const QString &AChave, const QStringList &APermissoes,
                                         bool AAdministrador, TJanelaPrincipalPagina &APagina)
    {
        // The page gets no parent, so the caller owns the returned form and has to hold it in a
        // unique_ptr. A null result means that the registry refused the key or that the form is
        // not a simple register page.
        if (!TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
                AChave, nullptr, FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado(), APermissoes,
                AAdministrador, APagina))
            return nullptr;
        return qobject_cast<TfrmBaseCadastroSimples *>(APagina.Formulario);
    }

    void Mostrar(QWidget *APagina)
    {
        // The size is fixed because the tests measure layout widths: 1300 pixels leave room for
        // the widest data section checked, 880.
        APagina->resize(1300, 800);
        APagina->show();
        // Widgets report hasFocus() only inside the active window, so the focus checks and the
        // typed keys depend on this wait. A QVERIFY that fails in a helper returns from the helper
        // alone; the failure is recorded, but the calling test runs on.
        QApplication::setActiveWindow(APagina);
        QVERIFY(QTest::qWaitForWindowActive(APagina));
    }

    template<class T>
    T *Controle(const char *ANome) const
    {
        // Looks the control up by object name and type, at any depth. A wrong name or a wrong type
        // gives null, so renaming a control in a page means changing the names used here.
        return FPagina->findChild<T *>(QString::fromLatin1(ANome));
    }

    QTableWidget *Grade() const { return Controle<QTableWidget>("grdResultados"); }
    TBotao *Botao(const char *ANome) const { return Controle<TBotao>(ANome); }
    TCampoTexto *Descricao() const { return Controle<TCampoTexto>("edtDescricao"); }
    TCampoMarcacao *Ativo() const { return Controle<TCampoMarcacao>("chkAtivo"); }
    TCampoMarcacao *Padrao() const { return Controle<TCampoMarcacao>("chkPadrao"); }
    QString Resumo() const { return FPagina->VisualConsulta()->Selecao()->text(); }

    void Tecla(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }

    void Clicar(const char *ABotao)
    {
        TBotao *botao = Botao(ABotao);
        // A click sent to a hidden or disabled button would do nothing, and the test would then
        // fail far from the cause. Checking both first also proves that the button is on offer in
        // the page's current state.
        QVERIFY(botao->isVisible());
        QVERIFY(botao->isEnabled());
        QTest::mouseClick(botao, Qt::LeftButton);
    }

    void Digitar(QLineEdit *ACampo, const QString &ATexto)
    {
        ACampo->setFocus();
        // End moves the cursor behind the existing text and drops any selection, so the typing
        // appends. With "Comercial" in the field, typing " Centro" leaves "Comercial Centro".
        QTest::keyClick(ACampo, Qt::Key_End);
        QTest::keyClicks(ACampo, ATexto);
    }

    void AbrirLinha(int ALinha)
    {
        // visualRect() answers in viewport coordinates, so the events go to the viewport and not
        // to the grid itself. Column 1 is the description.
        const QRect area = Grade()->visualRect(Grade()->model()->index(ALinha, 1));
        // A plain click comes first, as with a real mouse, so the row is current by the time the
        // double click opens it.
        QTest::mouseClick(Grade()->viewport(), Qt::LeftButton, Qt::NoModifier, area.center());
        QTest::mouseDClick(Grade()->viewport(), Qt::LeftButton, Qt::NoModifier, area.center());
    }

    void Pesquisar()
    {
        Tecla(Qt::Key_F5);
        // Expects exactly one list request so far, so a test can call this only as its first
        // search. The three rows are those of GListaTiposEndereco, which means the list route must
        // still be the one from init().
        QCOMPARE(FSessao->Requisicoes("GET", GAlvoLista).size(), 1);
        QCOMPARE(Grade()->rowCount(), 3);
    }

    int Quantas(const QByteArray &AMetodo) const
    {
        int quantidade = 0;
        // Counts by prefix, so list, record and filtered targets add up together. A search
        // followed by opening a record gives 2 for "GET". Tests use it to prove that a refused
        // action sent nothing at all.
        for (const TRequisicaoGravada &requisicao : FSessao->Servidor().Requisicoes())
            if (requisicao.Metodo == AMetodo && requisicao.Alvo.startsWith("/v1/tipos-endereco"))
                ++quantidade;
        return quantidade;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The registry is static and outlives single tests. Clearing it before registering keeps
        // the count checked in paginas() at exactly the pages that
        // RegistrarPaginasCadastrosSimples() adds.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginasCadastrosSimples();
    }

    void cleanupTestCase() { TJanelaPrincipalCriacaoPaginas::LimparRegistro(); }

    void init()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        // Routed before Entrar(), so the context answer is ready during login. Company 3 turns up
        // again in the request header that novoESalvar() checks, and the four permission codes are
        // there for the page's rights.
        FSessao->Servidor().Rotear(
            "PUT", "/v1/auth/contexto",
            TRespostaRoteirizada::Json(200, "{\"id_empresa\":3,\"id_unidade\":14,\"permissoes\":["
                                            "\"TIPO_ENDERECO.CONSULTAR\",\"TIPO_ENDERECO.CRIAR\","
                                            "\"TIPO_ENDERECO.ALTERAR\",\"TIPO_ENDERECO.EXCLUIR\"]}"));
        FSessao->Entrar();
        Servidor().Rotear("GET", GAlvoLista, TRespostaRoteirizada::Json(200, GListaTiposEndereco));
        // Only records 1 and 2 can be opened. Record 7 exists in the list alone, so a test that
        // opens it has to add its route.
        Servidor().Rotear("GET", "/v1/tipos-endereco/1",
                          TRespostaRoteirizada::Json(200, TipoEndereco(1, "Residencial", true, true, 3)));
        Servidor().Rotear("GET", "/v1/tipos-endereco/2",
                          TRespostaRoteirizada::Json(200, TipoEndereco(2, "Comercial", false, false, 5)));
        TJanelaPrincipalPagina pagina;
        // Built with the session's own permissions and administrator flag, unlike in paginas(),
        // which passes hand-picked rights.
        FPagina.reset(CriarPagina(QStringLiteral("tipo-endereco"), FSessao->Sessao()->Permissoes(),
                                  FSessao->Sessao()->UsuarioEAdministradorSistema(), pagina));
        QVERIFY(FPagina);
        Mostrar(FPagina.get());
    }

    void cleanup()
    {
        // Page before session, for the same reason as the member order. Doing it here also
        // destroys the widgets while the application object still exists.
        FPagina.reset();
        FSessao.reset();
    }

    void paginas_data()
    {
        // The column names must match the QFETCH names in paginas(), and each row must stream its
        // values in this order. An empty "campoPadrao" marks a register without a default record;
        // just the first two rows have one.
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("singular");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("entidade");
        QTest::addColumn<QString>("rota");
        QTest::addColumn<QString>("campoId");
        QTest::addColumn<QString>("campoDescricao");
        QTest::addColumn<QString>("campoPadrao");

        QTest::newRow("tipos de endereço")
            << u"tipo-endereco"_s << u"TTipoEnderecoForm"_s << u"Tipos de Endereço"_s << u"Tipo de endereço"_s
            << u"Descrição do tipo de endereço"_s << u"TIPO_ENDERECO"_s << u"/tipos-endereco"_s
            << u"id_tipo_endereco"_s << u"descricao_tipo_endereco"_s << u"tipo_endereco_padrao"_s;
        QTest::newRow("tipos de contato")
            << u"tipo-contato"_s << u"TTipoContatoForm"_s << u"Tipos de Contato"_s << u"Tipo de contato"_s
            << u"Descrição do tipo de contato"_s << u"TIPO_CONTATO"_s << u"/tipos-contato"_s
            << u"id_tipo_contato"_s << u"descricao_tipo_contato"_s << u"tipo_contato_padrao"_s;
        QTest::newRow("motivos de bonificação")
            << u"motivos-bonificacao-venda"_s << u"TMotivoBonificacaoVendaForm"_s
            << u"Motivos de Bonificação"_s << u"Motivo de bonificação"_s
            << u"Descrição do motivo de bonificação"_s << u"MOTIVO_BONIFICACAO_VENDA"_s
            << u"/motivos-bonificacao-venda"_s << u"id_motivo_bonificacao_venda"_s
            << u"descricao_motivo_bonificacao_venda"_s << QString();
        QTest::newRow("motivos de encerramento do pedido")
            << u"motivos-encerramento-pedido-venda"_s << u"TMotivoEncerramentoPedidoVendaForm"_s
            << u"Motivos de Encerramento do Pedido"_s << u"Motivo de encerramento do pedido"_s
            << u"Descrição do motivo de encerramento do pedido"_s << u"MOTIVO_ENCERRAMENTO_PEDIDO_VENDA"_s
            << u"/motivos-encerramento-pedido-venda"_s << u"id_motivo_encerramento_pedido_venda"_s
            << u"descricao_motivo_encerramento_pedido_venda"_s << QString();
        // Key and route are separate columns because they don't always follow from each other:
        // here the key is "funcao-operacional" and the route "/funcoes-operacionais".
        QTest::newRow("funções operacionais")
            << u"funcao-operacional"_s << u"TFuncaoOperacionalForm"_s << u"Funções Operacionais"_s
            << u"Função operacional"_s << u"Descrição da função operacional"_s << u"FUNCAO_OPERACIONAL"_s
            << u"/funcoes-operacionais"_s << u"id_funcao_operacional"_s << u"descricao_funcao_operacional"_s
            << QString();
        QTest::newRow("marcas") << u"marcas-produto"_s << u"TMarcaProdutoForm"_s << u"Marcas"_s << u"Marca"_s
                                << u"Descrição da marca"_s << u"MARCA_PRODUTO"_s << u"/marcas-produto"_s
                                << u"id_marca_produto"_s << u"descricao_marca_produto"_s << QString();
        // This register and the financial one below share the description member
        // "descricao_motivo_estorno" but have different id members, so the description name can't
        // be derived from the id name.
        QTest::newRow("motivos de estorno de venda")
            << u"motivos-estorno-venda"_s << u"TMotivoEstornoVendaForm"_s << u"Motivos de Estorno de Venda"_s
            << u"Motivo de estorno de venda"_s << u"Descrição do motivo de estorno de venda"_s
            << u"MOTIVO_ESTORNO_VENDA"_s << u"/motivos-estorno-venda"_s << u"id_motivo_estorno_venda"_s
            << u"descricao_motivo_estorno"_s << QString();
        QTest::newRow("motivos de estorno financeiro")
            << u"motivos-estorno-financeiro"_s << u"TMotivoEstornoFinanceiroForm"_s
            << u"Motivos de Estorno Financeiro"_s << u"Motivo de estorno financeiro"_s
            << u"Descrição do motivo de estorno financeiro"_s << u"MOTIVO_ESTORNO_FINANCEIRO"_s
            << u"/motivos-estorno-financeiro"_s << u"id_motivo_estorno_financeiro"_s
            << u"descricao_motivo_estorno"_s << QString();
    }

    // Each page as the registry builds it: its texts, its grid and data section, the rights from its own
    // permission codes, and its requests on its own route with its own members.
    void paginas()
    {
        QFETCH(QString, chave);
        QFETCH(QString, classe);
        QFETCH(QString, titulo);
        QFETCH(QString, singular);
        QFETCH(QString, rotulo);
        QFETCH(QString, entidade);
        QFETCH(QString, rota);
        QFETCH(QString, campoId);
        QFETCH(QString, campoDescricao);
        QFETCH(QString, campoPadrao);
        // Decides every difference between the two kinds of register below: the extra box, the
        // fourth grid column, the extra JSON member and the width of the data section.
        const bool possuiPadrao = !campoPadrao.isEmpty();
        TDialogosRoteirizadosInstalados dialogos;

        QVERIFY(TJanelaPrincipalCriacaoPaginas::Registrado(chave));
        // Matches the number of rows in paginas_data(). A new page in the registration needs a new
        // row there and a new number here.
        QCOMPARE(TJanelaPrincipalCriacaoPaginas::Quantidade(), 8);

        // Each right follows its own code only.
        const QList<QPair<QString, QList<bool>>> direitos = {
            {entidade + u".CRIAR"_s, {true, false, false}},
            {entidade + u".ALTERAR"_s, {false, true, false}},
            {entidade + u".EXCLUIR"_s, {false, false, true}},
            {entidade + u".CONSULTAR"_s, {false, false, false}},
        };
        // The expected flags are in the order include, change, delete. With only
        // "MARCA_PRODUTO.ALTERAR" the brand page must answer false, true, false; the consult code
        // grants none of the three. Each page is freed at the end of its round.
        for (const auto &[codigo, esperados] : direitos) {
            TJanelaPrincipalPagina registrada;
            std::unique_ptr<TfrmBaseCadastroSimples> pagina(CriarPagina(chave, {codigo}, false, registrada));
            QVERIFY(pagina);
            QCOMPARE(QList<bool>({pagina->PodeIncluir(), pagina->PodeAlterar(), pagina->PodeExcluir()}),
                     esperados);
        }

        TJanelaPrincipalPagina registrada;
        // Replaces the address type page from init(). An administrator without a single permission
        // code must still get all three rights, which the check below proves.
        FPagina.reset(CriarPagina(chave, {}, true, registrada));
        QVERIFY(FPagina);
        QCOMPARE(registrada.CodigoMenu, chave);
        QCOMPARE(registrada.Titulo, titulo);
        QVERIFY(registrada.Fechavel);
        QVERIFY(FPagina->PodeIncluir() && FPagina->PodeAlterar() && FPagina->PodeExcluir());
        QCOMPARE(QString::fromLatin1(FPagina->metaObject()->className()), classe);
        QCOMPARE(FPagina->windowTitle(), titulo);
        QCOMPARE(FPagina->TituloSingular(), singular);
        QCOMPARE(Controle<QLabel>("lblDescricao")->text(), rotulo);
        QCOMPARE(FPagina->VisualConsulta()->Titulo()->text(), titulo);
        QCOMPARE(FPagina->PossuiPadrao(), possuiPadrao);
        // Asks isHidden() and not isVisible(), because the page has not been shown yet and every
        // child of an unshown window counts as not visible.
        QCOMPARE(Padrao()->isHidden(), !possuiPadrao);
        QStringList cabecalhos;
        for (int coluna = 0; coluna < Grade()->columnCount(); ++coluna)
            cabecalhos.append(Grade()->horizontalHeaderItem(coluna)->text());
        QStringList esperados{u"Código"_s, u"Descrição"_s, u"Ativo"_s};
        if (possuiPadrao)
            esperados.append(u"Padrão"_s);
        QCOMPARE(cabecalhos, esperados);
        Mostrar(FPagina.get());
        // One preferred width for each header compared above: three columns, or four when the
        // register has a default.
        QList<int> preferidas{90, 520, 80};
        if (possuiPadrao)
            preferidas.append(90);
        QCOMPARE(AjusteDaGrade(Grade())->Preferidas(), preferidas);

        // The list asks for active and inactive records alike, on the page's own route.
        const QByteArray alvoLista = (u"/v1"_s + rota + u"?somente_ativos=false&pesquisa="_s).toUtf8();
        Servidor().Rotear("GET", alvoLista, TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        Tecla(Qt::Key_F5);
        QCOMPARE(FSessao->Requisicoes("GET", alvoLista).size(), 1);
        // The title in lower case makes up the count text: "Marcas" gives "0 marcas nesta página".
        QCOMPARE(FPagina->VisualConsulta()->Contagem()->text(),
                 u"0 "_s + titulo.toLower() + u" nesta página"_s);

        // A new record: the register's own members, a default member only where the register has one.
        QString criado =
            u"{\"%1\":12,\"%2\":\"Novo\",\"ativo\":true,\"versao\":1}"_s.arg(campoId, campoDescricao);
        // The answer leaves out the default member even for registers that have one. PadraoAtual()
        // further down must then be false, so a missing member has to read as "not the default".
        Servidor().Rotear("POST", (u"/v1"_s + rota).toUtf8(),
                          TRespostaRoteirizada::Json(201, criado.toUtf8()));
        Tecla(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        Digitar(Descricao(), u"Novo"_s);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FSessao->Requisicoes("POST", (u"/v1"_s + rota).toUtf8()).size(), 1);
        // The body is compared byte for byte, so member order counts. Brands send
        // {"descricao_marca_produto":"Novo","ativo":true}; contact types add
        // "tipo_contato_padrao":false at the end. A new record carries no version.
        QString corpo = u"{\"%1\":\"Novo\",\"ativo\":true"_s.arg(campoDescricao);
        if (possuiPadrao)
            corpo += u",\"%1\":false"_s.arg(campoPadrao);
        corpo += u"}"_s;
        QCOMPARE(FSessao->Requisicoes("POST", (u"/v1"_s + rota).toUtf8()).first().Corpo, corpo.toUtf8());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        // The number comes from the server's answer: for brands the text is "Marca nº 12".
        QCOMPARE(FPagina->TextoIdentificacao(), singular + u" nº 12"_s);
        QVERIFY(!FPagina->PadraoAtual());

        // The data section is centred and no wider than its register allows.
        auto *secao = Controle<TPainelSuperficie>("pnlSecaoDados");
        // QTRY_COMPARE keeps the event loop running until the layout has settled; a plain
        // comparison could read a width from before the last resize.
        QTRY_COMPARE(secao->contentsRect().width(), possuiPadrao ? 880 : 680);
        // One pixel of difference is allowed, since an odd amount of free space can't be split
        // evenly between both sides.
        QVERIFY(qAbs(secao->contentsMargins().left() - secao->contentsMargins().right()) <= 1);

        if (!possuiPadrao) {
            // The description spans nine of the twelve ruler columns and the Ativo box starts the tenth.
            auto *corpoDados = Controle<TPainelSuperficie>("pnlSecaoDadosConteudo");
            QTRY_VERIFY(corpoDados->isVisible());
            // The expected places are worked out with the ruler's own functions from the panel's
            // actual inner width, so the check holds for any width the panel ends up with.
            const double coluna = LarguraColunaRegua(corpoDados->contentsRect().width());
            TReguaItem descricao;
            descricao.Coluna = 1;
            descricao.Colunas = 9;
            TReguaItem ativo;
            ativo.Coluna = 10;
            QTRY_COMPARE(Descricao()->width(), PosicaoDaColunaRegua(descricao, coluna).width());
            QCOMPARE(Descricao()->x(), PosicaoDaColunaRegua(descricao, coluna).left());
            QCOMPARE(Ativo()->x(), PosicaoDaColunaRegua(ativo, coluna).left());
        }
        QCOMPARE(dialogos->Chamadas().size(), 0);
    }

    void pesquisaPreencheGradeEResumo()
    {
        TDialogosRoteirizadosInstalados dialogos;
        QCOMPARE(Controle<QLabel>("lblNavegacaoStatus")->text(),
                 u"Informe uma descrição e pressione F5 para pesquisar."_s);
        Pesquisar();

        // The third description keeps its three spaces: the grid shows the stored text untrimmed.
        // Replacing a blank description by the code happens only in the delete question, tested in
        // excluirSemDescricaoPedeOCodigo().
        const QList<QStringList> esperadas = {{u"1"_s, u"Residencial"_s, u"Sim"_s, u"Sim"_s},
                                              {u"2"_s, u"Comercial"_s, u"Não"_s, u"Não"_s},
                                              {u"7"_s, u"   "_s, u"Sim"_s, u"Não"_s}};
        for (int linha = 0; linha < esperadas.size(); ++linha) {
            QStringList textos;
            for (int coluna = 0; coluna < 4; ++coluna)
                textos.append(Grade()->item(linha, coluna)->text());
            QCOMPARE(textos, esperadas.at(linha));
        }
        // A search selects the first row by itself, which is why the summary already names record
        // 1 before any click.
        QCOMPARE(Grade()->currentRow(), 0);
        QCOMPARE(FPagina->VisualConsulta()->Contagem()->text(), u"3 tipos de endereço nesta página"_s);
        QCOMPARE(Resumo(), u"Selecionado: Tipo de endereço nº 1 · Residencial"_s);
        // Changing the current cell alone must refresh the summary, without a request.
        Grade()->setCurrentCell(1, 0);
        QCOMPARE(Resumo(), u"Selecionado: Tipo de endereço nº 2 · Comercial"_s);
        QVERIFY(Botao("btnEditar")->isEnabled());
        QVERIFY(Botao("btnExcluir")->isEnabled());
        // Not paged: the whole list came in one answer.
        QVERIFY(!Botao("btnProximaPagina")->isEnabled());
        QCOMPARE(FPagina->PaginaAtual(), 1);

        // The Ativo column is a badge: success colours when active, muted when inactive; other flags are
        // plain text.
        QVERIFY(PixelsDaCor(Grade(), 2, 0, CorPaleta(14)) > 0);
        QCOMPARE(PixelsDaCor(Grade(), 2, 1, CorPaleta(14)), 0);
        QVERIFY(PixelsDaCor(Grade(), 2, 1, CorPaleta(2)) > 0);
        // Row 0 is the default record, so its "Padrão" cell reads "Sim" just like an active one.
        // It must still hold no pixel of the badge colour.
        QCOMPARE(PixelsDaCor(Grade(), 3, 0, CorPaleta(14)), 0);

        // The typed text goes as typed, encoded.
        const QByteArray alvoFiltrado = "/v1/tipos-endereco?somente_ativos=false&pesquisa=Res%20%26";
        // "Res &" must arrive as "Res%20%26". Without the encoding, the ampersand would end the
        // search parameter and cut the text short.
        Servidor().Rotear("GET", alvoFiltrado, TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        Digitar(Controle<TCampoTexto>("edtPesquisa"), u"Res &"_s);
        Tecla(Qt::Key_F5);
        QCOMPARE(FSessao->Requisicoes("GET", alvoFiltrado).size(), 1);
        QCOMPARE(dialogos->Chamadas().size(), 0);
    }

    void listaVaziaDeixaUmaLinhaVazia()
    {
        TDialogosRoteirizadosInstalados dialogos;
        // Routes the same target a second time; the test relies on the newer answer replacing the
        // one from init().
        Servidor().Rotear("GET", GAlvoLista, TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        Tecla(Qt::Key_F5);
        // An empty result still leaves one row, with missing or empty items. Code that reads the
        // grid must not take a row count of 1 for one record.
        QCOMPARE(Grade()->rowCount(), 1);
        for (int coluna = 0; coluna < Grade()->columnCount(); ++coluna)
            QVERIFY(!Grade()->item(0, coluna) || Grade()->item(0, coluna)->text().isEmpty());
        QCOMPARE(Resumo(), u"Nenhum registro selecionado"_s);
        QVERIFY(!Botao("btnEditar")->isEnabled());
        QVERIFY(!Botao("btnExcluir")->isEnabled());

        // F4 refuses through the application's error box; the double click's handler refuses alike.
        Tecla(Qt::Key_F4);
        const auto erros = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro);
        QCOMPARE(erros.size(), 1);
        QCOMPARE(erros.first().Texto, u"Selecione um registro."_s);
        QString mensagem;
        try {
            // Called directly and not through a mouse event, so the exception reaches this catch
            // and not the application's error box. If nothing is thrown, the message stays empty
            // and the comparison below fails.
            FPagina->grdResultadosDblClick();
        } catch (const EInvalidOpException &E) {
            mensagem = E.Message();
        }
        QCOMPARE(mensagem, u"Selecione um registro."_s);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        // The one request is the search itself; neither refusal went on to read a record.
        QCOMPARE(Quantas("GET"), 1);
    }

    void novoESalvar()
    {
        TDialogosRoteirizadosInstalados dialogos;
        // The answer differs from the form in what only the server can know, id 9 and version 1,
        // so the checks after saving prove that the page took them from the answer.
        Servidor().Rotear("POST", "/v1/tipos-endereco",
                          TRespostaRoteirizada::Json(201, TipoEndereco(9, "Entrega", true, true, 1)));
        Tecla(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Novo registro"_s);
        QVERIFY(Descricao()->text().isEmpty());
        QVERIFY(Descricao()->hasFocus());
        QVERIFY(Ativo()->isChecked() && Ativo()->isEnabled());
        QVERIFY(!Padrao()->isChecked() && Padrao()->isEnabled());

        // A blank description is refused before any request.
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Quantas("POST"), 0);
        // Exactly one error mark may exist, which shows that only the description is validated as
        // missing. The save below must go through after the text is typed, although this mark was
        // raised before.
        const auto marcas = FPagina->findChildren<TValidacaoIndicadorErro *>();
        QCOMPARE(marcas.size(), 1);
        QCOMPARE(marcas.first()->toolTip(), u"Informe a descrição."_s);

        Digitar(Descricao(), u"Entrega"_s);
        QTest::mouseClick(Padrao(), Qt::LeftButton);
        QVERIFY(Padrao()->isChecked());
        Tecla(Qt::Key_S, Qt::ControlModifier);
        const QList<TRequisicaoGravada> inclusoes = FSessao->Requisicoes("POST", "/v1/tipos-endereco");
        QCOMPARE(inclusoes.size(), 1);
        QCOMPARE(
            inclusoes.first().Corpo,
            QByteArray(
                "{\"descricao_tipo_endereco\":\"Entrega\",\"ativo\":true,\"tipo_endereco_padrao\":true}"));
        QCOMPARE(inclusoes.first().Cabecalho("X-Quelvora-Empresa"), QByteArray("3"));
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(FPagina->IdAtual(), 9);
        QCOMPARE(FPagina->VersaoAtual(), 1);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Tipo de endereço nº 9"_s);
        // After a save the page goes to viewing, where the fields are locked until editing starts
        // again.
        QVERIFY(Descricao()->isReadOnly());
        QCOMPARE(dialogos->Chamadas().size(), 0);
    }

    void abrirEditarESalvar()
    {
        TDialogosRoteirizadosInstalados dialogos;
        // The answer carries version 6 while the record was read with version 5. The page must
        // send 5 and hold 6 afterwards, or its next change would go out with an outdated version.
        Servidor().Rotear(
            "PUT", "/v1/tipos-endereco/2",
            TRespostaRoteirizada::Json(200, TipoEndereco(2, "Comercial Centro", true, false, 6)));
        Pesquisar();
        Grade()->setCurrentCell(1, 0);
        // F4 on the list opens the row and edits it at once.
        Tecla(Qt::Key_F4);
        QCOMPARE(FSessao->Requisicoes("GET", "/v1/tipos-endereco/2").size(), 1);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Tipo de endereço nº 2"_s);
        QCOMPARE(Descricao()->text(), u"Comercial"_s);
        QVERIFY(!Descricao()->isReadOnly());
        QVERIFY(Descricao()->hasFocus());
        QVERIFY(!Ativo()->isChecked());
        QVERIFY(Ativo()->isEnabled() && Padrao()->isEnabled());

        Digitar(Descricao(), u" Centro"_s);
        // Record 2 starts inactive, so one click turns the flag on.
        QTest::mouseClick(Ativo(), Qt::LeftButton);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        const QList<TRequisicaoGravada> alteracoes = FSessao->Requisicoes("PUT", "/v1/tipos-endereco/2");
        QCOMPARE(alteracoes.size(), 1);
        QCOMPARE(alteracoes.first().Corpo,
                 QByteArray("{\"descricao_tipo_endereco\":\"Comercial Centro\","
                            "\"ativo\":true,\"tipo_endereco_padrao\":false,\"versao\":5}"));
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(FPagina->VersaoAtual(), 6);
        QVERIFY(Ativo()->isChecked());
        QCOMPARE(dialogos->Chamadas().size(), 0);
    }

    void cancelarNaEdicaoReleORegistro()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Pesquisar();
        Grade()->setCurrentCell(1, 0);
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        Digitar(Descricao(), u" digitado"_s);
        // Someone else changed it meanwhile: the stored values replace the typed ones.
        Servidor().Rotear("GET", "/v1/tipos-endereco/2",
                          TRespostaRoteirizada::Json(200, TipoEndereco(2, "Comercial Sul", true, false, 8)));
        Tecla(Qt::Key_Escape);
        // The first read opened the record for F4 and the second comes from the cancel.
        QCOMPARE(FSessao->Requisicoes("GET", "/v1/tipos-endereco/2").size(), 2);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(Descricao()->text(), u"Comercial Sul"_s);
        QVERIFY(Ativo()->isChecked());
        QCOMPARE(FPagina->VersaoAtual(), 8);
        QCOMPARE(Quantas("PUT"), 0);

        // Cancelling a new record reads nothing.
        Tecla(Qt::Key_Escape);
        Tecla(Qt::Key_F2);
        Tecla(Qt::Key_Escape);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        QCOMPARE(Quantas("GET"), 3);
        QCOMPARE(dialogos->Chamadas().size(), 0);
    }

    void registroPadrao()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Pesquisar();
        AbrirLinha(0);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QVERIFY(FPagina->PadraoAtual());
        // The pointer is kept and read again at the end of the test: the page reuses one badge and
        // empties its text when another record is opened.
        auto *situacao = Controle<TSelo>("FSeloSituacao");
        QCOMPARE(situacao->Texto(), u"Padrão"_s);
        QCOMPARE(situacao->toolTip(), u"Para trocar o padrão, marque outro como padrão."_s);

        // Neither box can be switched off on the default's own page.
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QVERIFY(!Descricao()->isReadOnly());
        QVERIFY(!Ativo()->isEnabled());
        QVERIFY(!Padrao()->isEnabled());
        Tecla(Qt::Key_Escape);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);

        // Deleting it is refused before any request, from the record and from the list.
        Clicar("btnExcluir");
        Clicar("btnVoltar");
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        Grade()->setCurrentCell(0, 0);
        Clicar("btnExcluir");
        const auto avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        QCOMPARE(avisos.size(), 2);
        for (const TChamadaDialogo &aviso : avisos)
            QCOMPARE(aviso.Texto,
                     u"O cadastro padrão não pode ser excluído. Marque outro como padrão antes."_s);
        // The refusal has to come before the confirmation; a question here would mean that the
        // user was asked about something that can't be done.
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta).size(), 0);
        QCOMPARE(Quantas("DELETE"), 0);

        // Another record opened afterwards has its boxes free again and no badge.
        Grade()->setCurrentCell(1, 0);
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QVERIFY(Ativo()->isEnabled() && Padrao()->isEnabled());
        QVERIFY(situacao->Texto().isEmpty());
    }

    void excluirSemDescricaoPedeOCodigo()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Pesquisar();
        Grade()->setCurrentCell(2, 0);
        // The answer is scripted before the click because the question is raised and answered
        // while the click is being handled.
        dialogos->ResponderNao();
        Clicar("btnExcluir");
        const auto perguntas = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta);
        QCOMPARE(perguntas.size(), 1);
        // Record 7 has only spaces as its description, so the question names it by code. The total
        // of one dialog below shows that a "no" ends quietly.
        QCOMPARE(perguntas.first().Texto, u"Deseja realmente excluir \"Código 7\"?"_s);
        QCOMPARE(Quantas("DELETE"), 0);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        QCOMPARE(dialogos->Chamadas().size(), 1);
    }

    void excluirConfirmado()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Servidor().Rotear("DELETE", "/v1/tipos-endereco/2", TRespostaRoteirizada::Json(204, QByteArray()));
        Pesquisar();
        AbrirLinha(1);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        // Changed only after the record is open: the first search needs all the rows, and the one
        // after the delete must find record 2 gone.
        Servidor().Rotear("GET", GAlvoLista,
                          TRespostaRoteirizada::Json(
                              200, "{\"dados\":[" + TipoEndereco(1, "Residencial", true, true, 3) + "]}"));
        dialogos->ResponderSim();
        Clicar("btnExcluir");

        QCOMPARE(FSessao->Requisicoes("DELETE", "/v1/tipos-endereco/2").size(), 1);
        // The second list request is the page refreshing itself after the delete. The grid's
        // single row therefore comes from the server and not from removing a row locally.
        QCOMPARE(FSessao->Requisicoes("GET", GAlvoLista).size(), 2);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        QVERIFY(!FPagina->Processando());
        // An id of 0 stands for "no record open"; the deleted record's id must not linger.
        QCOMPARE(FPagina->IdAtual(), 0);
        QCOMPARE(Grade()->rowCount(), 1);
        QCOMPARE(Resumo(), u"Selecionado: Tipo de endereço nº 1 · Residencial"_s);
        const QList<TChamadaDialogo> chamadas = dialogos->Chamadas();
        QCOMPARE(chamadas.size(), 2);
        QCOMPARE(chamadas.at(0).Tipo, TTipoChamadaDialogo::tcPergunta);
        QCOMPARE(chamadas.at(0).Texto, u"Deseja realmente excluir \"Comercial\"?"_s);
        QCOMPARE(chamadas.at(1).Tipo, TTipoChamadaDialogo::tcInformacao);
        QCOMPARE(chamadas.at(1).Texto, u"Registro excluído com sucesso."_s);
    }

    void exclusaoRecusadaMantemORegistro_data()
    {
        QTest::addColumn<QByteArray>("mensagem");
        QTest::addColumn<QString>("mostrada");
        QTest::newRow("mensagem do servidor")
            << QByteArray("Tipo de endereço em uso.") << u"Tipo de endereço em uso."_s;
        // A megabyte of two-byte characters: the box shows a few paragraphs, cut between characters.
        QByteArray enorme;
        // "é" takes two bytes in UTF-8, so 512 * 1024 rounds give 1,048,576 bytes. The text shown
        // is CMaximoMensagemServidor - 1 such letters plus the ellipsis, so the ellipsis counts
        // towards the limit.
        for (int i = 0; i < 512 * 1024; ++i)
            enorme += "é";
        QTest::newRow("mensagem de 1 MB")
            << enorme << QString(CMaximoMensagemServidor - 1, QChar(0xE9)) + QChar(0x2026);
    }

    void exclusaoRecusadaMantemORegistro()
    {
        QFETCH(QByteArray, mensagem);
        QFETCH(QString, mostrada);
        TDialogosRoteirizadosInstalados dialogos;
        // The message is pasted into the JSON unescaped, so a new data row must not contain quotes
        // or backslashes.
        Servidor().Rotear(
            "DELETE", "/v1/tipos-endereco/2",
            TRespostaRoteirizada::Json(409, "{\"codigo\":\"EM_USO\",\"mensagem\":\"" + mensagem + "\"}"));
        Pesquisar();
        Grade()->setCurrentCell(1, 0);
        dialogos->ResponderSim();
        Clicar("btnExcluir");
        QCOMPARE(Quantas("DELETE"), 1);
        // The busy flag has to be cleared on the failure path too, or the page would stay locked
        // after a refused request.
        QVERIFY(!FPagina->Processando());
        QVERIFY(Botao("btnExcluir")->isEnabled());
        QCOMPARE(Grade()->rowCount(), 3);
        QCOMPARE(Grade()->item(1, 1)->text(), u"Comercial"_s);
        const auto erros = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcErro);
        QCOMPARE(erros.size(), 1);
        // A 409 is shown as an error, whereas the 422 in salvarRecusadoMantemOsValores() is shown
        // as a warning.
        QCOMPARE(erros.first().Texto, mostrada);
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao).size(), 0);
    }

    void salvarRecusadoMantemOsValores()
    {
        TDialogosRoteirizadosInstalados dialogos;
        const QString mensagem = u"Já existe um tipo de endereço com esta descrição."_s;
        Servidor().Rotear(
            "POST", "/v1/tipos-endereco",
            TRespostaRoteirizada::Json(
                422, (u"{\"codigo\":\"DUPLICADO\",\"mensagem\":\"%1\"}"_s.arg(mensagem)).toUtf8()));
        Tecla(Qt::Key_F2);
        Digitar(Descricao(), u"Residencial"_s);
        // A new record starts active, so switching the flag off gives a value that a form reset
        // would visibly undo.
        QTest::mouseClick(Ativo(), Qt::LeftButton);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Quantas("POST"), 1);
        // The page stays in the including state with the fields open, so the user can correct the
        // description and save again.
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        QCOMPARE(Descricao()->text(), u"Residencial"_s);
        QVERIFY(!Ativo()->isChecked());
        QVERIFY(!Descricao()->isReadOnly());
        QVERIFY(!FPagina->Processando());
        QCOMPARE(FPagina->TextoIdentificacao(), u"Novo registro"_s);
        const auto avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos.first().Texto, mensagem);
        QCOMPARE(dialogos->Chamadas().size(), 1);
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_paginas_cadastro_simples)
{
    // The application object must exist before any widget and outlive the tests, so it is created
    // first and destroyed last.
    TAplicacao aplicacao(argc, argv);
    // Fixes fonts at 96 DPI so that text sizes, and the layouts that depend on them, don't vary
    // with the screen the tests run on.
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TTestePaginasCadastroSimples testes;
    // qExec() returns the number of failed tests, so 0 means success to whatever runs the program.
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_paginas_cadastro_simples

#include "tst_paginas_cadastro_simples.moc"
