/*
 * Drives a list-and-edit page from key presses and mouse clicks down to the HTTP requests it
 * sends, against a fake server that answers from fixed routes. A remote access turns the page's
 * actions into company-scoped requests and the JSON answers into brands, and the page keeps the
 * last brand read so that changes and deletions carry its version. Before each test a session logs
 * in, selects a company and unit, and the page is shown and activated. The tests then act as a
 * user would and compare the recorded requests with the grid, the editor and the form's state.
 */
#include "framework/base/texto.h"
#include "framework/http/http.h"
#include "framework/http/resposta_api.h"
#include "framework/json/json.h"
#include "framework/session/acesso_remoto_base.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base_crud.h"
#include "framework/ui/painel.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tests/support/servidor_http_falso.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace tst_crud_ponta_a_ponta {

namespace {

// A default brand, with Id and Versao 0, stands for "none loaded": PrepararNovo and
// ExcluirRegistro both go back to it.
struct TMarca
{
    int Id = 0;
    QString Nome;
    int Versao = 0;
};

// TemProximaPagina is the server's word, not a guess from the number of rows: a last page that
// happens to be full still reports false.
struct TPaginaDeMarcas
{
    QList<TMarca> Itens;
    bool TemProximaPagina = false;
};

// Shared by the list and the single-record answers, so a row of the list must carry the same three
// fields as a brand opened on its own.
TMarca LerMarca(const TJSONValor &AObjeto)
{
    TMarca marca;
    marca.Id = LerInteiroJSON(AObjeto, QStringLiteral("id"));
    marca.Nome = LerTextoJSON(AObjeto, QStringLiteral("nome"));
    marca.Versao = LerInteiroJSON(AObjeto, QStringLiteral("versao"));
    return marca;
}

// The brands register as a business area writes its remote access: company-scoped verbs of the session's
// client, the status each one expects, and the answer read as JSON.
class TMarcasAcessoRemoto final : public TAcessoRemotoBase
{
public:
    using TAcessoRemotoBase::TAcessoRemotoBase;

    TPaginaDeMarcas Listar(int APagina, int ATamanhoPagina, const QString &APesquisa) const
    {
        ExigirContexto();
        // The filter is free text, so it is encoded: "Acme & Cia" becomes Acme%20%26%20Cia, where
        // a bare & would end the parameter early. It is also filled in last, because sequences
        // such as %20 look like place markers to a later arg call.
        const QString caminho = QStringLiteral("marcas?pagina=%1&tamanho_pagina=%2&pesquisa=%3")
                                    .arg(APagina)
                                    .arg(ATamanhoPagina)
                                    .arg(CodificarURL(APesquisa));
        const THTTPResposta resposta =
            HTTP().GetComEmpresaUnidadeOp(caminho, Contexto().ObterTokenAcesso(), Contexto().ObterIdEmpresa(),
                                          Contexto().ObterIdUnidadeOper());
        // The status is checked before the body is read, so a refusal is reported as such and not
        // as an invalid list.
        ExigirStatus(resposta, 200);
        const TJSONValor objeto = LerObjetoDaResposta(resposta, QStringLiteral("Lista de marcas inválida."));
        TPaginaDeMarcas pagina;
        for (const TJSONValor &item : LerListaJSON(objeto, QStringLiteral("dados")).Itens())
            pagina.Itens.append(LerMarca(item));
        pagina.TemProximaPagina = LerBooleanoJSON(objeto, QStringLiteral("tem_proxima_pagina"));
        return pagina;
    }

    TMarca Obter(int AId) const
    {
        ExigirContexto();
        const THTTPResposta resposta =
            HTTP().GetComEmpresaUnidadeOp(QStringLiteral("marcas/%1").arg(AId), Contexto().ObterTokenAcesso(),
                                          Contexto().ObterIdEmpresa(), Contexto().ObterIdUnidadeOper());
        ExigirStatus(resposta, 200);
        return LerMarca(LerObjetoDaResposta(resposta, QStringLiteral("Marca inválida.")));
    }

    // Only the name is sent. The Id and the first version are the server's to give, so the caller
    // must keep the returned brand and drop whatever it held before.
    TMarca Incluir(const QString &ANome) const
    {
        ExigirContexto();
        TJSONValor corpo = TJSONValor::Objeto();
        corpo.AdicionarMembro(QStringLiteral("nome"), TJSONValor::Texto(ANome));
        const THTTPResposta resposta = HTTP().PostComEmpresaUnidadeOp(
            QStringLiteral("marcas"), QString::fromUtf8(EscreverJSON(corpo)), Contexto().ObterTokenAcesso(),
            Contexto().ObterIdEmpresa(), Contexto().ObterIdUnidadeOper());
        ExigirStatus(resposta, 201);
        return LerMarca(LerObjetoDaResposta(resposta, QStringLiteral("Marca inválida.")));
    }

    TMarca Alterar(const TMarca &AMarca) const
    {
        ExigirContexto();
        TJSONValor corpo = TJSONValor::Objeto();
        corpo.AdicionarMembro(QStringLiteral("nome"), TJSONValor::Texto(AMarca.Nome));
        // The version last read goes back with the change. The answer brings the new one (1
        // becomes 2 in the test's route), and the caller has to keep it for the next change.
        corpo.AdicionarMembro(QStringLiteral("versao"), TJSONValor::Inteiro(AMarca.Versao));
        const THTTPResposta resposta = HTTP().PutComEmpresaUnidadeOp(
            QStringLiteral("marcas/%1").arg(AMarca.Id), QString::fromUtf8(EscreverJSON(corpo)),
            Contexto().ObterTokenAcesso(), Contexto().ObterIdEmpresa(), Contexto().ObterIdUnidadeOper());
        ExigirStatus(resposta, 200);
        return LerMarca(LerObjetoDaResposta(resposta, QStringLiteral("Marca inválida.")));
    }

    // The version travels in the query here, not in a body as in Alterar. A 204 has no content, so
    // nothing is parsed afterwards.
    void Excluir(int AId, int AVersao) const
    {
        ExigirContexto();
        const THTTPResposta resposta = HTTP().DeleteComEmpresaUnidadeOp(
            QStringLiteral("marcas/%1?versao=%2").arg(AId).arg(AVersao), Contexto().ObterTokenAcesso(),
            Contexto().ObterIdEmpresa(), Contexto().ObterIdUnidadeOper());
        ExigirStatus(resposta, 204);
    }
};

// A brands page: a search filter, a grid of names and a name editor, all fed by the remote access.
class TPaginaMarcas final : public TfrmBaseCrud
{
public:
    // The remote access is borrowed, not owned: it must outlive the page.
    explicit TPaginaMarcas(TMarcasAcessoRemoto *AAcesso)
        : FAcesso(AAcesso)
    {
        // Two rows a page let three brands fill page 1 and leave one for page 2. The value must
        // agree with tamanho_pagina in the test's routes, which are matched on the whole target.
        FTamanhoPagina = 2;
    }

    // Looks the button up by object name among the page's descendants and gives null when there is
    // none, so a renamed button shows up here first.
    TBotao *Botao(const char *ANome) const { return findChild<TBotao *>(QString::fromLatin1(ANome)); }
    QTableWidget *Grade() const { return grdResultados; }
    const TMarca &MarcaAtual() const { return FMarcaAtual; }

    // Both editors are null until CriarControles has run; the other overrides use them without
    // checking.
    QLineEdit *edtPesquisa = nullptr;
    QLineEdit *edtNome = nullptr;

protected:
    void CriarControles() override
    {
        // The base goes first because the filter panel and the editing area are used as parents
        // from here on.
        TfrmBaseCrud::CriarControles();
        auto *layoutFiltros = new QHBoxLayout(PainelFiltros());
        edtPesquisa = new QLineEdit(PainelFiltros());
        edtPesquisa->setObjectName(QStringLiteral("edtPesquisa"));
        layoutFiltros->addWidget(edtPesquisa);

        auto *secao = new QWidget(AreaEdicao());
        auto *layout = new QVBoxLayout(secao);
        edtNome = new QLineEdit(secao);
        edtNome->setObjectName(QStringLiteral("edtNome"));
        layout->addWidget(edtNome);
        AdicionarSecaoEdicao(secao);
    }

    void AplicarSomenteLeitura(bool ASomenteLeitura) override { edtNome->setReadOnly(ASomenteLeitura); }

    // Nothing in the grid is touched until Listar has returned, so a search that throws leaves the
    // previous rows in place.
    void PesquisarPagina() override
    {
        const TPaginaDeMarcas pagina = FAcesso->Listar(PaginaAtual(), TamanhoPagina(), edtPesquisa->text());
        // Going from page 1 to page 2 shrinks the grid from 2 rows to 1. Rows that remain have
        // their item replaced below, and the table deletes the old one.
        Grade()->setRowCount(static_cast<int>(pagina.Itens.size()));
        for (int i = 0; i < pagina.Itens.size(); ++i) {
            auto *item = new QTableWidgetItem(pagina.Itens.at(i).Nome);
            // The Id rides along with the visible name, so CarregarRegistro can tell which brand a
            // row stands for even if two share a name.
            item->setData(Qt::UserRole, pagina.Itens.at(i).Id);
            Grade()->setItem(i, 0, item);
        }
        // Making the first row current gives CarregarRegistro something to load without a click.
        // An empty page has no cell to select.
        if (!pagina.Itens.isEmpty())
            Grade()->setCurrentCell(0, 0);
        AtualizarAcoes();
        DefinirTemProximaPagina(pagina.TemProximaPagina);
    }

    void CarregarRegistro() override
    {
        // currentRow is -1 when nothing is selected. That case and a row without an item both end
        // in the message below instead of a null access.
        const QTableWidgetItem *item =
            Grade()->currentRow() < 0 ? nullptr : Grade()->item(Grade()->currentRow(), 0);
        if (!item)
            throw EInvalidOpException(QStringLiteral("Selecione uma marca."));
        // The brand is fetched again rather than taken from the row, so the version held for a
        // later change or deletion is the one current at opening.
        FMarcaAtual = FAcesso->Obter(item->data(Qt::UserRole).toInt());
        edtNome->setText(FMarcaAtual.Nome);
    }

    void PrepararNovo() override
    {
        // Dropping the previous brand matters beyond clearing the field: CancelarEdicao restores
        // from FMarcaAtual, so cancelling a new record gives an empty name, not the last one
        // viewed.
        FMarcaAtual = TMarca();
        edtNome->clear();
    }

    void CancelarEdicao() override { edtNome->setText(FMarcaAtual.Nome); }

    // If the server refuses, the exception leaves before FMarcaAtual or the editor is changed, so
    // the typed name stays for another try. salvarRecusadoMantemEdicao depends on this.
    void SalvarRegistro() override
    {
        if (EstadoCrud() == ecIncluindo) {
            FMarcaAtual = FAcesso->Incluir(edtNome->text());
        } else {
            // The change is made on a copy, so FMarcaAtual still holds the saved name if Alterar
            // throws and the user then cancels.
            TMarca alterada = FMarcaAtual;
            alterada.Nome = edtNome->text();
            FMarcaAtual = FAcesso->Alterar(alterada);
        }
        // Shows the name as the server stored it, which may differ from the one typed.
        edtNome->setText(FMarcaAtual.Nome);
    }

    void ExcluirRegistro() override
    {
        // Outside viewing, FMarcaAtual may be empty or have unsaved edits beside it, so there is
        // no settled brand to delete.
        if (EstadoCrud() != ecVisualizando)
            return;
        // The last argument makes No the default answer, so an unthinking Enter does not delete.
        if (!Confirmar(this, QStringLiteral("Excluir a marca %1?").arg(FMarcaAtual.Nome), false))
            return;
        // The server is asked first: the brand is forgotten and the state goes back to the list
        // only once the deletion was accepted.
        FAcesso->Excluir(FMarcaAtual.Id, FMarcaAtual.Versao);
        FMarcaAtual = TMarca();
        MudarEstado(ecNavegando);
    }

private:
    TMarcasAcessoRemoto *FAcesso = nullptr;
    // The last brand the server answered, never the text being typed. Saving, cancelling and
    // deleting all start from it.
    TMarca FMarcaAtual;
};

const QByteArray GLogin =
    "{\"access_token\":\"at-1\",\"refresh_token\":\"rt-1\",\"expires_in\":3600,"
    "\"refresh_expires_in\":7200,\"usuario\":{\"id\":7,\"login\":\"maria\","
    "\"nome_exibicao\":\"Maria\",\"administrador_sistema\":false,\"primeiro_acesso\":false}}";

// One company, 3, with one unit, 14. init selects the first of each, and these are the numbers
// cicloCompleto expects in the request headers.
const QByteArray GContextos = "{\"empresas\":[{\"id\":3,\"nome_legal\":\"Mercado Bom Preco LTDA\","
                              "\"nome_exibicao\":\"Bom Preco\",\"empresa_padrao\":true,\"unidades\":["
                              "{\"id\":14,\"codigo\":\"001\",\"nome\":\"Matriz\",\"tipo\":\"Loja\"}]}]}";

// The permission codes must be the same texts that init passes to ConfigurarPermissoesOperacao.
const QByteArray GSelecao = "{\"id_empresa\":3,\"id_unidade\":14,"
                            "\"permissoes\":[\"MARCA.CRIAR\",\"MARCA.ALTERAR\",\"MARCA.EXCLUIR\"]}";

// Whole targets, used both as routes and as expected values. The /v1 prefix is not part of the
// path Listar writes, and the order of the parameters counts.
const QByteArray GAlvoPagina1 = "/v1/marcas?pagina=1&tamanho_pagina=2&pesquisa=Acme%20%26%20Cia";
const QByteArray GAlvoPagina2 = "/v1/marcas?pagina=2&tamanho_pagina=2&pesquisa=Acme%20%26%20Cia";

} // namespace

class TTesteCrudPontaAPonta final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TServidorHTTPFalso> FServidor;
    // Shared because the remote access is handed the session too. The members are declared in
    // order of dependence, so destruction in reverse takes the page first and the server last, as
    // cleanup does.
    std::shared_ptr<TSessaoGerenciador> FSessao;
    std::unique_ptr<TMarcasAcessoRemoto> FAcesso;
    std::unique_ptr<TPaginaMarcas> FPagina;

    void Tecla(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }

    // A failed check marks the test as failed but returns only from this helper; the calling test
    // goes on to its next line.
    void Clicar(const char *ABotao)
    {
        TBotao *botao = FPagina->Botao(ABotao);
        QVERIFY(botao->isVisible());
        QVERIFY(botao->isEnabled());
        QTest::mouseClick(botao, Qt::LeftButton);
    }

    void AbrirLinha(int ALinha)
    {
        QTableWidget *grade = FPagina->Grade();
        // visualItemRect answers in viewport coordinates, so the clicks go to the viewport and not
        // to the table itself. The row must exist and be in view.
        const QRect area = grade->visualItemRect(grade->item(ALinha, 0));
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier, area.center());
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, Qt::NoModifier, area.center());
    }

    // Appends to what is there, since End moves the cursor past the existing text: with "Acme" in
    // the field, typing " Ltda" gives "Acme Ltda".
    void Digitar(QLineEdit *ACampo, const QString &ATexto)
    {
        ACampo->setFocus();
        QTest::keyClick(ACampo, Qt::Key_End);
        QTest::keyClicks(ACampo, ATexto);
    }

    // Walks backwards to the newest request of that method, so later requests of other methods do
    // not get in the way. With no match, or no requests at all, it returns an empty record.
    TRequisicaoGravada Ultima(const QByteArray &AMetodo) const
    {
        const QList<TRequisicaoGravada> requisicoes = FServidor->Requisicoes();
        for (auto i = requisicoes.size() - 1; i >= 0; --i)
            if (requisicoes.at(i).Metodo == AMetodo)
                return requisicoes.at(i);
        return {};
    }

private Q_SLOTS:
    // Runs once, before any session exists; the application header checked in cicloCompleto comes
    // from this name.
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(TPlataformaIdentidadeAplicacao::Create(
            QStringLiteral("quelvora-erp-desktop"), QStringLiteral("0.2.0"), 3));
    }

    void init()
    {
        // A new server for each test keeps one test's routes and recorded requests out of the
        // next.
        FServidor = std::make_unique<TServidorHTTPFalso>();
        FServidor->Rotear("POST", "/v1/auth/login", TRespostaRoteirizada::Json(200, GLogin));
        FServidor->Rotear("GET", "/v1/auth/contextos", TRespostaRoteirizada::Json(200, GContextos));
        FServidor->Rotear("PUT", "/v1/auth/contexto", TRespostaRoteirizada::Json(200, GSelecao));
        FServidor->Rotear("GET", GAlvoPagina1,
                          TRespostaRoteirizada::Json(200,
                                                     "{\"dados\":[{\"id\":1,\"nome\":\"Acme\",\"versao\":1},"
                                                     "{\"id\":2,\"nome\":\"Beta\",\"versao\":4}],"
                                                     "\"tem_proxima_pagina\":true}"));
        FServidor->Rotear("GET", GAlvoPagina2,
                          TRespostaRoteirizada::Json(200,
                                                     "{\"dados\":[{\"id\":3,\"nome\":\"Gama\",\"versao\":2}],"
                                                     "\"tem_proxima_pagina\":false}"));
        // The routes keep no state: this brand still answers as version 1 after the DELETE, which
        // is what lets cicloCompleto open the same row again.
        FServidor->Rotear("GET", "/v1/marcas/1",
                          TRespostaRoteirizada::Json(200, "{\"id\":1,\"nome\":\"Acme\",\"versao\":1}"));
        FServidor->Rotear("POST", "/v1/marcas",
                          TRespostaRoteirizada::Json(201, "{\"id\":9,\"nome\":\"Nova Marca\",\"versao\":1}"));
        FServidor->Rotear("PUT", "/v1/marcas/1",
                          TRespostaRoteirizada::Json(200, "{\"id\":1,\"nome\":\"Acme Ltda\",\"versao\":2}"));
        FServidor->Rotear("DELETE", "/v1/marcas/1?versao=1", TRespostaRoteirizada::Json(204, QByteArray()));

        TConfiguracaoDesktop configuracao;
        configuracao.URLAPI = FServidor->Origem();
        configuracao.TempoLimiteConexaoMs = 2000;
        configuracao.TempoLimiteRespostaMs = 5000;
        FSessao = std::make_shared<TSessaoGerenciador>(configuracao);
        // The order is fixed: the contexts are listed for a logged-in user, and one of them must
        // be selected before the brands, which are scoped to a company and unit, can be asked for.
        FSessao->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QStringLiteral("PC-01"));
        const TSelecaoEmpresaUnidadeOpcoes opcoes = FSessao->ListarAcessoEContextos();
        FSessao->SelecionarContextoAcesso(opcoes.Empresas.at(0), opcoes.Empresas.at(0).Units.at(0));
        QVERIFY(FSessao->PossuiAcessoEContexto());

        FAcesso = std::make_unique<TMarcasAcessoRemoto>(FSessao->ClienteHTTP(), FSessao);
        FPagina.reset(CriarFormulario<TPaginaMarcas>(FAcesso.get()));
        FPagina->ConfigurarPermissoesOperacao(FSessao->Permissoes(), FSessao->UsuarioEAdministradorSistema(),
                                              QStringLiteral("MARCA.CRIAR"), QStringLiteral("MARCA.ALTERAR"),
                                              QStringLiteral("MARCA.EXCLUIR"));
        FPagina->resize(1000, 700);
        FPagina->show();
        // Key presses and focus depend on an active window, so the test waits for activation and
        // not just for the page to appear.
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
    }

    // Each object goes before the one it uses: the page points to the remote access, which was
    // given the session, which talks to the server.
    void cleanup()
    {
        FPagina.reset();
        FAcesso.reset();
        FSessao.reset();
        FServidor.reset();
    }

    // One continuous scenario: each step starts from the grid, page and state left by the one
    // before, so steps cannot be reordered freely.
    void cicloCompleto()
    {
        TDialogosRoteirizadosInstalados dialogos;

        // F5 searches page 1 with the typed filter, under the session's company and unit.
        Digitar(FPagina->edtPesquisa, QStringLiteral("Acme & Cia"));
        Tecla(Qt::Key_F5);
        // Read straight after the key press, so the search must be complete by the time Tecla
        // returns.
        const TRequisicaoGravada pesquisa = FServidor->UltimaRequisicao();
        QCOMPARE(pesquisa.Metodo, QByteArray("GET"));
        QCOMPARE(pesquisa.Alvo, GAlvoPagina1);
        QCOMPARE(pesquisa.Cabecalho("X-Quelvora-Empresa"), QByteArray("3"));
        QCOMPARE(pesquisa.Cabecalho("X-Quelvora-Unidade"), QByteArray("14"));
        QCOMPARE(pesquisa.Cabecalho("Authorization"), QByteArray("Bearer at-1"));
        QCOMPARE(pesquisa.Cabecalho("X-Quelvora-Aplicativo"), QByteArray("quelvora-erp-desktop"));
        QCOMPARE(FPagina->Grade()->rowCount(), 2);
        QCOMPARE(FPagina->Grade()->item(1, 0)->text(), QStringLiteral("Beta"));
        QVERIFY(FPagina->TemProximaPagina());

        // The next page, and back.
        Clicar("btnProximaPagina");
        QCOMPARE(FServidor->UltimaRequisicao().Alvo, GAlvoPagina2);
        QCOMPARE(FPagina->PaginaAtual(), 2);
        QCOMPARE(FPagina->Grade()->rowCount(), 1);
        QCOMPARE(FPagina->Grade()->item(0, 0)->text(), QStringLiteral("Gama"));
        QVERIFY(!FPagina->Botao("btnProximaPagina")->isEnabled());
        Clicar("btnPaginaAnterior");
        QCOMPARE(FServidor->UltimaRequisicao().Alvo, GAlvoPagina1);
        QCOMPARE(FPagina->PaginaAtual(), 1);

        // F2, a name, Ctrl+S: the new brand is posted and shown read-only.
        Tecla(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        Digitar(FPagina->edtNome, QStringLiteral("Nova Marca"));
        Tecla(Qt::Key_S, Qt::ControlModifier);
        const TRequisicaoGravada inclusao = FServidor->UltimaRequisicao();
        QCOMPARE(inclusao.Metodo, QByteArray("POST"));
        QCOMPARE(inclusao.Alvo, QByteArray("/v1/marcas"));
        QCOMPARE(inclusao.Corpo, QByteArray("{\"nome\":\"Nova Marca\"}"));
        QCOMPARE(inclusao.Cabecalho("X-Quelvora-Empresa"), QByteArray("3"));
        QCOMPARE(inclusao.Cabecalho("X-Quelvora-Unidade"), QByteArray("14"));
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(FPagina->MarcaAtual().Id, 9);
        QVERIFY(FPagina->edtNome->isReadOnly());
        Tecla(Qt::Key_Escape);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);

        // A double click opens the row; Excluir, answered Yes, deletes that version.
        AbrirLinha(0);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(FServidor->UltimaRequisicao().Alvo, QByteArray("/v1/marcas/1"));
        QCOMPARE(FPagina->edtNome->text(), QStringLiteral("Acme"));
        // The answer is queued before the click, because the question is asked and answered while
        // Clicar is still running.
        dialogos->ResponderSim();
        Clicar("btnExcluir");
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta).size(), 1);
        // No answer left over shows that the question did take the scripted Yes.
        QCOMPARE(dialogos->RespostasPendentes(), 0);
        const TRequisicaoGravada exclusao = FServidor->UltimaRequisicao();
        QCOMPARE(exclusao.Metodo, QByteArray("DELETE"));
        QCOMPARE(exclusao.Alvo, QByteArray("/v1/marcas/1?versao=1"));
        QCOMPARE(exclusao.Cabecalho("X-Quelvora-Unidade"), QByteArray("14"));
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);

        // Open it again, F4, change the name, Ctrl+S: the change goes with the version read.
        AbrirLinha(0);
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QVERIFY(!FPagina->edtNome->isReadOnly());
        Digitar(FPagina->edtNome, QStringLiteral(" Ltda"));
        Tecla(Qt::Key_S, Qt::ControlModifier);
        const TRequisicaoGravada alteracao = FServidor->UltimaRequisicao();
        QCOMPARE(alteracao.Metodo, QByteArray("PUT"));
        QCOMPARE(alteracao.Alvo, QByteArray("/v1/marcas/1"));
        QCOMPARE(alteracao.Corpo, QByteArray("{\"nome\":\"Acme Ltda\",\"versao\":1}"));
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        // Version 2 comes from the PUT answer; the page does not count versions itself.
        QCOMPARE(FPagina->MarcaAtual().Versao, 2);

        // Esc goes back to the list; nothing was ever shown outside the scripted seam.
        Tecla(Qt::Key_Escape);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        QVERIFY(FPagina->isVisible());
        QCOMPARE(dialogos->ChamadasSemRoteiro(), 0);
        // The single dialog is the deletion question: searching, saving and going back raise none.
        QCOMPARE(dialogos->Chamadas().size(), 1);
    }

    void salvarRecusadoMantemEdicao()
    {
        TDialogosRoteirizadosInstalados dialogos;
        const QString mensagem = QStringLiteral("Nome já existe.");
        // Takes the place of the 201 answer that init set for the same method and target.
        FServidor->Rotear(
            "POST", "/v1/marcas",
            TRespostaRoteirizada::Json(422, QStringLiteral("{\"mensagem\":\"%1\"}").arg(mensagem).toUtf8()));

        Tecla(Qt::Key_F2);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        Digitar(FPagina->edtNome, QStringLiteral("Acme"));
        Tecla(Qt::Key_S, Qt::ControlModifier);

        QCOMPARE(Ultima("POST").Corpo, QByteArray("{\"nome\":\"Acme\"}"));
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        QCOMPARE(FPagina->edtNome->text(), QStringLiteral("Acme"));
        QVERIFY(!FPagina->edtNome->isReadOnly());
        // The page must come out of its busy state after the failure, with Salvar enabled, or the
        // user could not correct the name and try again.
        QVERIFY(!FPagina->Processando());
        QVERIFY(FPagina->Botao("btnSalvar")->isEnabled());
        const auto avisos = dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcAviso);
        QCOMPARE(avisos.size(), 1);
        // The server's own text reaches the user unchanged, and as a warning rather than an error.
        QCOMPARE(avisos.first().Texto, mensagem);
        QCOMPARE(dialogos->Chamadas().size(), 1);
    }
};

QUELVORA_TESTE_MAIN(tst_crud_ponta_a_ponta, TTesteCrudPontaAPonta)

} // namespace tst_crud_ponta_a_ponta

#include "tst_crud_ponta_a_ponta.moc"
