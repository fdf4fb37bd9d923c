#include "apps/quelvora_erp/paginas_programa.h"
#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/http/resposta_api.h"
#include "framework/session/acesso_remoto_base.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/estilo_consulta.h"
#include "framework/ui/form_base_cadastro.h"
#include "framework/ui/painel.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/menu_erp.h"
#include "shell/menu_itens.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/disposicao_teste.h"
#include "tests/support/marcas_validacao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_cadastro_kit {

namespace {

// A page as a 1366 x 768 main window shows it (the room beside the 240-pixel side menu and under the
// header), its sections in view: a register page shows its edit card, a settings page is all sections. The
// faults known for the page's key are left out.
QStringList DefeitosDaPaginaEm1366x768(const QString &AChave, QWidget *APagina)
{
    auto *cartoes = APagina->findChild<QStackedWidget *>(u"crpCrud"_s);
    if (auto *edicao = APagina->findChild<QWidget *>(u"crdEdicao"_s); cartoes && edicao)
        cartoes->setCurrentWidget(edicao);
    APagina->resize(1366 - 240, 768 - 52);
    APagina->show();
    QCoreApplication::processEvents();
    const QStringList defeitos = DefeitosNaoConhecidos(AChave, DefeitosDeDisposicaoMedidos(APagina));
    APagina->hide();
    return defeitos;
}

// A register the way a business area writes one with the kit: a record, its client, and a page that is its
// fields, its columns and its data steps.
struct TCor
{
    int Id = 0;
    QString Nome;
    bool Ativo = true;
    qint64 Versao = 0;
};

TCor LerCor(const TJSONValor &AObjeto)
{
    return {LerInteiroJSON(AObjeto, u"id_cor"_s), LerTextoJSON(AObjeto, u"nome"_s),
            LerBooleanoJSON(AObjeto, u"ativo"_s), LerInteiro64JSON(AObjeto, u"versao"_s)};
}

class TCorAcessoRemoto final : public TAcessoRemotoBase
{
public:
    using TAcessoRemotoBase::TAcessoRemotoBase;

    TPaginaAPI<TCor> Listar(int APagina, int ATamanhoPagina, const QString &APesquisa) const
    {
        ExigirPaginacao(APagina, ATamanhoPagina);
        const TMensagensListaAPI mensagens{u"A API retornou uma lista de cores inválida."_s,
                                           u"A API não retornou as cores."_s,
                                           u"A API retornou uma cor inválida."_s};
        return LerPaginaDaResposta<TCor>(
            Requisitar(TVerboAPI::Get,
                       Formatar(u"/cores?pagina=%d&tamanho_pagina=%d&pesquisa=%s"_s, APagina, ATamanhoPagina,
                                CodificarURL(APesquisa)),
                       200),
            mensagens, LerCor);
    }
    TCor Obter(int AId) const
    {
        return LerCor(
            RequisitarObjeto(TVerboAPI::Get, u"/cores/"_s + QString::number(AId), 200, u"Cor inválida."_s));
    }
    TCor Gravar(const TCor &ACor) const
    {
        TJSONValor corpo = TJSONValor::Objeto();
        corpo.AdicionarMembro(u"nome"_s, TJSONValor::Texto(ACor.Nome));
        corpo.AdicionarMembro(u"ativo"_s, TJSONValor::Booleano(ACor.Ativo));
        if (ACor.Id > 0)
            corpo.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(ACor.Versao));
        const QString json = QString::fromLatin1(EscreverJSON(corpo));
        return LerCor(ACor.Id > 0
                          ? RequisitarObjeto(TVerboAPI::Put, u"/cores/"_s + QString::number(ACor.Id), 200,
                                             u"Cor inválida."_s, json)
                          : RequisitarObjeto(TVerboAPI::Post, u"/cores"_s, 201, u"Cor inválida."_s, json));
    }
    void Excluir(int AId) const { Requisitar(TVerboAPI::Delete, u"/cores/"_s + QString::number(AId), 204); }
};

// --- The page: everything it needs beyond the kit.
class TCorForm final : public TfrmCadastro<TCor>
{
public:
    TCorForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
        : TfrmCadastro<TCor>(AOwner)
        , FAPI(AHTTP, std::move(AContexto))
    {
        setWindowTitle(Descritor().Titulo);
        FTamanhoPagina = 2;
        using C = TColunaCadastro<TCor>;
        DefinirColunas({C::Codigo(u"Código"_s, 90), C::TextoDe(u"Nome"_s, 400, &TCor::Nome),
                        C::SeloDe(u"Ativa"_s, 80, &TCor::Ativo)},
                       1);
    }
    static TDescritorPagina Descritor() { return {u"cores"_s, u"Cores"_s, u"COR"_s}; }

    TCampoTexto *edtPesquisa = nullptr, *edtNome = nullptr;
    TCampoMarcacao *chkAtiva = nullptr;

protected:
    void CriarControles() override
    {
        TfrmCadastro::CriarControles();
        edtPesquisa = Nomeado(new TCampoTexto(PainelFiltros()), "edtPesquisa");
        const TSecaoEdicao secao = CriarSecaoEdicao(u"SecaoCor"_s, u"Dados da cor"_s, 84);
        // The name in a row of its own that it fills, as a layout without margins lays a field.
        auto *linhaNome = Nomeado(new QWidget(secao.Conteudo), "pnlNome");
        linhaNome->setGeometry(24, 8, 520, 36);
        auto *leiauteNome = new QHBoxLayout(linhaNome);
        leiauteNome->setContentsMargins(0, 0, 0, 0);
        edtNome = Nomeado(new TCampoTexto(linhaNome), "edtNome");
        leiauteNome->addWidget(edtNome);
        chkAtiva = Nomeado(new TCampoMarcacao(u"Ativa"_s, secao.Conteudo), "chkAtiva");
        chkAtiva->move(560, 30);
        DefinirCampoInicial(edtNome);
    }
    void ConfigurarValidacao() override
    {
        TfrmCadastro::ConfigurarValidacao();
        Validacao()->CampoObrigatorio(edtNome, u"Informe o nome da cor."_s);
    }
    QList<TCor> ListarRegistros(bool &ATemProxima) override
    {
        const TPaginaAPI<TCor> pagina = FAPI.Listar(PaginaAtual(), TamanhoPagina(), edtPesquisa->text());
        ATemProxima = pagina.TemProximaPagina;
        return pagina.Dados;
    }
    TCor ObterRegistro(qint64 AId) override { return FAPI.Obter(AId); }
    TCor GravarRegistro(bool AInclusao) override
    {
        TCor cor = AInclusao ? TCor() : *RegistroAtual();
        cor.Nome = edtNome->text();
        cor.Ativo = chkAtiva->isChecked();
        return FAPI.Gravar(cor);
    }
    void ExcluirRegistroRemoto(qint64 AId) override { FAPI.Excluir(AId); }
    void MostrarRegistro(const TCor &ACor) override
    {
        edtNome->setText(ACor.Nome);
        chkAtiva->setChecked(ACor.Ativo);
    }
    QString DescricaoRegistro(const TCor &ACor) const override { return ACor.Nome; }

private:
    TCorAcessoRemoto FAPI;
};
// --- End of the page.

const QByteArray GAlvoPagina1 = "/v1/cores?pagina=1&tamanho_pagina=2&pesquisa=";
const QByteArray GAlvoPagina2 = "/v1/cores?pagina=2&tamanho_pagina=2&pesquisa=";

QByteArray Cor(int AId, const char *ANome, bool AAtivo, int AVersao)
{
    return Formatar(u"{\"id_cor\":%d,\"nome\":\"%s\",\"ativo\":%s,\"versao\":%d}"_s, AId,
                    QString::fromUtf8(ANome), AAtivo ? u"true"_s : u"false"_s, AVersao)
        .toUtf8();
}

// Every menu key of a tree, with the entity of its permission code ("TIPO_ENDERECO" of
// "TIPO_ENDERECO.CONSULTAR").
// A grid's column titles that name what one of the page's labels names, written otherwise: a title without
// the accents its field's label has ("Serie" over the field "Série").
QStringList TitulosGrafadosDiferente(QWidget *APagina)
{
    const auto semAcentos = [](const QString &ATexto) {
        QString texto = ATexto.normalized(QString::NormalizationForm_D);
        texto.removeIf([](QChar ACaractere) { return ACaractere.category() == QChar::Mark_NonSpacing; });
        return texto;
    };
    QMap<QString, QString> rotulos;
    for (const QLabel *rotulo : APagina->findChildren<QLabel *>())
        if (const QString texto = rotulo->text().trimmed(); !texto.isEmpty())
            rotulos.insert(semAcentos(texto), texto);
    QStringList diferentes;
    for (const QTableWidget *grade : APagina->findChildren<QTableWidget *>())
        for (int coluna = 0; coluna < grade->columnCount(); ++coluna) {
            const QTableWidgetItem *cabecalho = grade->horizontalHeaderItem(coluna);
            const QString titulo = cabecalho ? cabecalho->text() : QString();
            const QString rotulo = rotulos.value(semAcentos(titulo));
            if (!titulo.isEmpty() && !rotulo.isEmpty() && rotulo != titulo)
                diferentes.append(grade->objectName() + u": \""_s + titulo + u"\", o campo diz \""_s +
                                  rotulo + u'"');
        }
    return diferentes;
}

void ColetarChaves(const TMenuItensLista &AItens, QMap<QString, QString> &AChaves)
{
    for (const auto &item : AItens) {
        if (!item->CodigoMenu().isEmpty())
            AChaves.insert(TJanelaPrincipalCriacaoPaginas::NormalizarCodigoMenu(item->CodigoMenu()),
                           item->CodigoPermissao().section(QLatin1Char('.'), 0, 0));
        ColetarChaves(item->Filhos(), AChaves);
    }
}

} // namespace

class TTesteCadastroKit final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    std::unique_ptr<TCorForm> FPagina;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    TBotao *Botao(const char *ANome) const
    {
        return FPagina->findChild<TBotao *>(QString::fromLatin1(ANome));
    }
    QTableWidget *Grade() const { return FPagina->findChild<QTableWidget *>(u"grdResultados"_s); }
    QString Resumo() const { return FPagina->VisualConsulta()->Selecao()->text(); }

    void Tecla(int ATecla, Qt::KeyboardModifiers AModificadores = Qt::NoModifier)
    {
        TeclaNaPagina(FPagina.get(), ATecla, AModificadores);
    }

    void Clicar(const char *ABotao)
    {
        QVERIFY(Botao(ABotao)->isVisible());
        QVERIFY(Botao(ABotao)->isEnabled());
        QTest::mouseClick(Botao(ABotao), Qt::LeftButton);
    }

    TRequisicaoGravada Ultima() const { return FSessao->Servidor().UltimaRequisicao(); }

private Q_SLOTS:
    void init()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
        Servidor().Rotear("GET", GAlvoPagina1,
                          TRespostaRoteirizada::Json(200, "{\"dados\":[" + Cor(1, "Azul", true, 3) + "," +
                                                              Cor(2, "Cinza", false, 5) +
                                                              "],\"tem_proxima_pagina\":true}"));
        Servidor().Rotear("GET", GAlvoPagina2,
                          TRespostaRoteirizada::Json(200, "{\"dados\":[" + Cor(4, "Verde", true, 1) +
                                                              "],\"tem_proxima_pagina\":false}"));
        Servidor().Rotear("GET", "/v1/cores/2", TRespostaRoteirizada::Json(200, Cor(2, "Cinza", false, 5)));
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaCrud<TCorForm>();
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
            u"cores"_s, nullptr, FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado(), {}, true,
            pagina));
        QCOMPARE(pagina.Titulo, u"Cores"_s);
        FPagina.reset(static_cast<TCorForm *>(pagina.Formulario));
        FPagina->resize(1200, 700);
        FPagina->show();
        QApplication::setActiveWindow(FPagina.get());
        QVERIFY(QTest::qWaitForWindowActive(FPagina.get()));
    }

    void cleanup()
    {
        FPagina.reset();
        FSessao.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }

    // The page above lists, pages, creates, edits and deletes with nothing but the kit's steps.
    void cicloDeUmCadastroDoKit()
    {
        TDialogosRoteirizadosInstalados dialogos;
        QVERIFY(FPagina->Pronto());
        QCOMPARE(FPagina->VisualConsulta()->Titulo()->text(), u"Cores"_s);

        // F5: page 1 from the column table, the first row selected, the pager open.
        Tecla(Qt::Key_F5);
        QCOMPARE(Ultima().Alvo, GAlvoPagina1);
        QCOMPARE(Ultima().Cabecalho("X-Quelvora-Empresa"), QByteArray("3"));
        QCOMPARE(Grade()->rowCount(), 2);
        QCOMPARE((QStringList{Grade()->item(1, 0)->text(), Grade()->item(1, 1)->text(),
                              Grade()->item(1, 2)->text()}),
                 (QStringList{u"2"_s, u"Cinza"_s, u"Não"_s}));
        QCOMPARE(Resumo(), u"Selecionado: Azul"_s);
        QCOMPARE(FPagina->RegistroSelecionado()->Id, 1);
        Clicar("btnProximaPagina");
        QCOMPARE(Ultima().Alvo, GAlvoPagina2);
        QCOMPARE(FPagina->Registros().size(), 1);
        Clicar("btnPaginaAnterior");

        // F2, a name, Ctrl+S: the new record is posted and shown with its identification.
        Servidor().Rotear("POST", "/v1/cores", TRespostaRoteirizada::Json(201, Cor(9, "Ocre", true, 1)));
        Tecla(Qt::Key_F2);
        QVERIFY(FPagina->edtNome->hasFocus());
        QCOMPARE(FPagina->TextoIdentificacao(), u"Novo registro"_s);
        QTest::keyClicks(FPagina->edtNome, u"Ocre"_s);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Ultima().Metodo, QByteArray("POST"));
        QCOMPARE(Ultima().Corpo, QByteArray("{\"nome\":\"Ocre\",\"ativo\":true}"));
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(FPagina->IdAtual(), 9);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Registro nº 9"_s);
        Tecla(Qt::Key_Escape);

        // F4 on the second row opens and edits it; the change goes with the version read.
        Servidor().Rotear("PUT", "/v1/cores/2",
                          TRespostaRoteirizada::Json(200, Cor(2, "Cinza Claro", false, 6)));
        Grade()->setCurrentCell(1, 0);
        QCOMPARE(Resumo(), u"Selecionado: Cinza"_s);
        Tecla(Qt::Key_F4);
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QVERIFY(!FPagina->Processando());
        QTest::keyClick(FPagina->edtNome, Qt::Key_End);
        QTest::keyClicks(FPagina->edtNome, u" Claro"_s);
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Ultima().Metodo, QByteArray("PUT"));
        QCOMPARE(Ultima().Corpo, QByteArray("{\"nome\":\"Cinza Claro\",\"ativo\":false,\"versao\":5}"));
        QCOMPARE(FPagina->RegistroAtual()->Versao, 6);

        // Excluir on the record shown, answered Yes: deleted, listed again, told.
        Servidor().Rotear("DELETE", "/v1/cores/2", TRespostaRoteirizada::Json(204, QByteArray()));
        dialogos->ResponderSim();
        Clicar("btnExcluir");
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcPergunta).first().Texto,
                 u"Deseja realmente excluir \"Cinza Claro\"?"_s);
        QCOMPARE(FSessao->Requisicoes("DELETE", "/v1/cores/2").size(), 1);
        QCOMPARE(Ultima().Alvo, GAlvoPagina1);
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        QVERIFY(!FPagina->RegistroAtual());
        QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcInformacao).first().Texto,
                 u"Registro excluído com sucesso."_s);
        QVERIFY(!FPagina->Processando());
    }

    // Searching again keeps the record the person was on current, wherever the new answer puts it; a record
    // the answer no longer holds gives way to the first row (not to whatever row now sits at its place).
    void pesquisaMantemRegistroAtual_data()
    {
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("resumo");

        QTest::newRow("ainda na lista, mais abaixo")
            << "[" + Cor(5, "Roxo", true, 1) + "," + Cor(1, "Azul", true, 3) + "," +
                   Cor(2, "Cinza", false, 5) + "]"
            << 2 << 2 << u"Selecionado: Cinza"_s;
        QTest::newRow("ainda na lista, mais acima")
            << "[" + Cor(2, "Cinza Claro", false, 6) + "," + Cor(1, "Azul", true, 3) + "]" << 0 << 2
            << u"Selecionado: Cinza Claro"_s;
        QTest::newRow("fora da lista, outro registro no lugar")
            << "[" + Cor(3, "Rosa", true, 1) + "," + Cor(8, "Prata", true, 1) + "]" << 0 << 3
            << u"Selecionado: Rosa"_s;
    }

    void pesquisaMantemRegistroAtual()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(int, linha);
        QFETCH(int, id);
        QFETCH(QString, resumo);

        Tecla(Qt::Key_F5);
        Grade()->setCurrentCell(1, 0);
        QCOMPARE(FPagina->RegistroSelecionado()->Id, 2);
        Servidor().Rotear(
            "GET", GAlvoPagina1,
            TRespostaRoteirizada::Json(200, "{\"dados\":" + resposta + ",\"tem_proxima_pagina\":false}"));
        Tecla(Qt::Key_F5);
        QCOMPARE(Ultima().Alvo, GAlvoPagina1);
        QCOMPARE(Grade()->currentRow(), linha);
        QCOMPARE(FPagina->RegistroSelecionado()->Id, id);
        QCOMPARE(Resumo(), resumo);
        QVERIFY(Botao("btnEditar")->isEnabled());

        // The kept row is the one Editar opens.
        Servidor().Rotear("GET", "/v1/cores/" + QByteArray::number(id),
                          TRespostaRoteirizada::Json(200, Cor(id, "Aberta", true, 1)));
        Tecla(Qt::Key_F4);
        QCOMPARE(Ultima().Alvo, "/v1/cores/" + QByteArray::number(id));
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
    }

    // A save refused on a field that fills its panel: the mark shows inside the field, where the page at 1366
    // x 768 shows it, and the focus goes from where the person was to the field; nothing is sent.
    void recusaMarcaCampoQueOcupaSeuPainel()
    {
        FPagina->resize(1366 - 240, 768 - 52);
        Tecla(Qt::Key_F2);
        FPagina->chkAtiva->setFocus();
        const qsizetype requisicoes = Servidor().Requisicoes().size();
        Tecla(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(FPagina->EstadoCrud(), ecIncluindo);
        QCOMPARE(Servidor().Requisicoes().size(), requisicoes);
        QCOMPARE(ControlesMarcados(FPagina.get()), QStringList{u"edtNome"_s});
        QCOMPARE(MarcasForaDeVista(FPagina.get()), QStringList());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(FPagina->edtNome));
    }

    // The paged guards refuse before any request, and a page answer that is not the envelope says so.
    void guardasEEnvelope()
    {
        TCorAcessoRemoto acesso(FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado());
        const int antes = static_cast<int>(Servidor().Requisicoes().size());
        for (const auto &[pagina, tamanho, esperado] : QList<std::tuple<int, int, QString>>{
                 {0, 2, u"APagina"_s}, {1, 0, u"ATamanhoPagina"_s}, {1, 201, u"ATamanhoPagina"_s}}) {
            QString mensagem;
            try {
                acesso.Listar(pagina, tamanho, QString());
            } catch (const EArgumentOutOfRangeException &E) {
                mensagem = E.Message();
            }
            QCOMPARE(mensagem, esperado);
        }
        QCOMPARE(static_cast<int>(Servidor().Requisicoes().size()), antes);

        // The limits themselves pass; an answer without its list is the API's fault, in the list's words.
        Servidor().Rotear("GET", "/v1/cores?pagina=1&tamanho_pagina=200&pesquisa=x",
                          TRespostaRoteirizada::Json(200, "{\"dados\":null,\"tem_proxima_pagina\":false}"));
        QString mensagem;
        try {
            acesso.Listar(1, 200, u"x"_s);
        } catch (const EHTTPErro &E) {
            mensagem = E.Message();
            QCOMPARE(E.CodigoErro(), u"RESPOSTA_INVALIDA"_s);
        }
        QCOMPARE(mensagem, u"A API não retornou as cores."_s);
    }

    // Every page the program registers opens from its menu key, and every key and right it names is the ERP
    // tree's: a mistyped key would leave a menu entry that silently opens nothing.
    void chavesDoMenuAbremSuasPaginas()
    {
        FPagina.reset();
        RegistrarPaginasDoPrograma();
        // The user and profile pages read what may be granted while they are created.
        Servidor().Rotear("GET", "/v1/usuarios/opcoes-acesso",
                          TRespostaRoteirizada::Json(200, "{\"dados\":[],\"perfis\":[]}"));
        Servidor().Rotear("GET", "/v1/perfis-acesso/opcoes-permissoes",
                          TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        // The product page fills its filters and reads the active price tables as it is created.
        for (const QByteArray alvo : {"/v1/categorias-produto*", "/v1/marcas-produto*", "/v1/tabelas-preco*"})
            Servidor().Rotear("GET", alvo, TRespostaRoteirizada::Json(200, R"({"dados":[]})"));
        // The settings pages read their record as they are created.
        Servidor().Rotear("GET", "/v1/compras/configuracao",
                          TRespostaRoteirizada::Json(200, "{\"modo_entrada\":\"D\",\"versao\":1}"));
        Servidor().Rotear("GET", "/v1/funcoes-operacionais?somente_ativos=true&pesquisa=",
                          TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        Servidor().Rotear("GET", "/v1/condicoes-pagamento?somente_ativas=true&pesquisa=",
                          TRespostaRoteirizada::Json(200, "{\"dados\":[]}"));
        Servidor().Rotear(
            "GET", "/v1/configuracoes/venda",
            TRespostaRoteirizada::Json(
                200, "{\"forma_aplicacao_desconto\":\"ITEM\",\"desconto_maximo_padrao\":\"0.0000\","
                     "\"dias_validade_orcamento\":0,\"ajuste_vencimento_fim_semana\":\"N\",\"usa_complemento_"
                     "item\":"
                     "false,\"impressao_complemento_item\":\"A\",\"permite_trocar_tabela_preco\":false,"
                     "\"permite_trocar_condicao\":false,\"usa_etapa_retirada\":false,\"acao_falta_estoque_"
                     "pedido\":"
                     "\"V\",\"acao_reservado_balcao\":\"R\",\"distribuicao_mercadoria_chegada\":\"A\","
                     "\"frete_padrao_pedido\":\"C\",\"versao\":1}"));
        // The supplier divergences page searches as it opens.
        Servidor().Rotear("GET", "/v1/compras/divergencias?*",
                          TRespostaRoteirizada::Json(200, "{\"tem_proxima_pagina\":false}"));
        QMap<QString, QString> chaves;
        ColetarChaves(CriarMenuERP(), chaves);
        const QStringList registradas = TJanelaPrincipalCriacaoPaginas::CodigosRegistrados();
        QVERIFY(registradas.size() > 1);
        QStringList cortes;
        for (const QString &chave : registradas) {
            QVERIFY2(chaves.contains(chave), qPrintable(u"Chave fora do menu: "_s + chave));
            TJanelaPrincipalPagina pagina;
            QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
                chave, nullptr, FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado(), {}, true,
                pagina));
            std::unique_ptr<QWidget> formulario(pagina.Formulario);
            QVERIFY(formulario);
            for (const QString &defeito : DefeitosDaPaginaEm1366x768(chave, formulario.get()))
                cortes.append(chave + u": "_s + defeito);
            // A column reads as the field it shows.
            for (const QString &titulo : TitulosGrafadosDiferente(formulario.get()))
                cortes.append(chave + u": título de coluna "_s + titulo);
            // A register page's rights use the entity of the menu entry that opens it.
            if (auto *crud = qobject_cast<TfrmBaseCrud *>(formulario.get())) {
                // The caption is the tab's title, except where a page names itself otherwise.
                const QMap<QString, QString> legendas{
                    {u"usuarios"_s, u"Cadastro de Usuários"_s},
                    {u"perfis-acesso"_s, u"Cadastro de Perfis de Acesso"_s}};
                QCOMPARE(formulario->windowTitle(), legendas.value(chave, pagina.Titulo));
                // A page whose operations are one action of its own is granted by that action.
                const QMap<QString, QString> acaoCriar{{u"lotes-produto"_s, u"CORRIGIR"_s}};
                TJanelaPrincipalPagina restrita;
                QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(
                    chave, nullptr, FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado(),
                    {chaves.value(chave) + u'.' + acaoCriar.value(chave, u"CRIAR"_s)}, false, restrita));
                std::unique_ptr<QWidget> outra(restrita.Formulario);
                QVERIFY2(static_cast<TfrmBaseCrud *>(outra.get())->PodeIncluir(), qPrintable(chave));
                Q_UNUSED(crud);
            }
        }
        QVERIFY2(cortes.isEmpty(), qPrintable(cortes.join(u"\n"_s)));
    }
};

QUELVORA_PRINCIPAL_DE_TESTE(tst_cadastro_kit)
{
    TAplicacao aplicacao(argc, argv);
    aplicacao.setAttribute(Qt::AA_Use96Dpi, true);
    TTesteCadastroKit testes;
    return QTest::qExec(&testes, argc, argv);
}

} // namespace tst_cadastro_kit

#include "tst_cadastro_kit.moc"
