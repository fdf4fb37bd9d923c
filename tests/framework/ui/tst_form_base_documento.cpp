#include "framework/base/excecoes.h"
#include "framework/json/json.h"
#include "framework/session/acesso_remoto_base.h"
#include "framework/session/sessao.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/form_base_documento.h"
#include "framework/ui/painel.h"
#include "framework/ui/selo.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QTableWidget>
#include <QtTest>

#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_form_base_documento {

namespace {

// A document the way the kit is meant for: a summary row and the whole record, 64-bit ids, a number, a
// situation as a text (P pending, F finished, E reversed) and a version.
struct TNotaLinha
{
    qint64 Id = 0;
    qint64 Numero = 0;
    QString Situacao;
    qint64 Versao = 0;
};

struct TNota
{
    qint64 Id = 0;
    qint64 Numero = 0;
    QString Situacao;
    qint64 Versao = 0;
    QString Observacao;
};

TNota LerNota(const TJSONValor &AObjeto)
{
    return {LerInteiro64JSON(AObjeto, u"id_nota"_s), LerInteiro64JSON(AObjeto, u"numero"_s),
            LerTextoJSON(AObjeto, u"situacao"_s), LerInteiro64JSON(AObjeto, u"versao"_s),
            LerTextoJSON(AObjeto, u"observacao"_s)};
}

// The document's life-cycle calls, through the session's client like every remote-access class.
class TNotaAcessoRemoto final : public TAcessoRemotoBase
{
public:
    using TAcessoRemotoBase::TAcessoRemotoBase;

    TNota Acao(const QString &AAcao, qint64 AId, qint64 AVersao) const
    {
        TJSONValor corpo = TJSONValor::Objeto();
        corpo.AdicionarMembro(u"versao"_s, TJSONValor::Inteiro(AVersao));
        return LerNota(RequisitarObjeto(TVerboAPI::Post, u"/notas/"_s + QString::number(AId) + u'/' + AAcao,
                                        200, u"A API retornou uma nota inválida."_s,
                                        QString::fromUtf8(EscreverJSON(corpo))));
    }
};

constexpr qint64 GIdLongo = Q_INT64_C(3000000001);

// A document page over an in-memory list and record store; its actions go to the fake server.
class TNotaForm final : public TfrmDocumento<TNota, TNotaLinha>
{
public:
    TNotaForm(QWidget *AOwner, THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
        : TfrmDocumento(AOwner)
        , FAPI(AHTTP, std::move(AContexto))
    {
        setWindowTitle(u"Notas"_s);
        TSituacoesDocumento situacoes;
        situacoes.Conhecidas = {{u"P"_s, u"Pendente"_s, stAlerta, u"Ainda sem efeito."_s, true, true, 15, 16},
                                {u"F"_s, u"Finalizada"_s, stInformacao, u"Imutável."_s, false, false, 13, 14},
                                {u"E"_s, u"Estornada"_s, stPerigo, u"Desfeita."_s, false, false, 17, 18}};
        situacoes.Outra = {QString(), u"Desconhecida"_s, stNeutro, u"?"_s, true, true, 5, 2};
        DefinirSituacoes(situacoes);
        DefinirTextosDocumento({u"Nota nº %d"_s, u"Uma nota fechada é somente para consulta."_s,
                                u"Uma nota fechada não pode ser excluída."_s, u"Excluir a nota nº %d?"_s});
        using C = TColunaCadastro<TNotaLinha>;
        DefinirColunas({C::ADireita(u"Número"_s, 90,
                                    [](const TNotaLinha &ALinha) { return QString::number(ALinha.Numero); }),
                        ColunaSituacao(u"Situação"_s, 110)},
                       0);
    }

    std::map<qint64, TNota> Guardadas;
    QStringList Chamadas;
    // The list cannot be read again (a dropped connection after the action).
    bool FalharLista = false;
    // A document cannot be read (the connection dropped right after a refusal).
    bool FalharLeitura = false;
    int Leituras = 0;
    TCampoTexto *edtObservacao = nullptr;
    TBotao *btnFinalizar = nullptr;
    TBotao *btnEstornar = nullptr;
    TBotao *btnImprimir = nullptr;

    TBotao *Botao(const QString &ANome) const { return findChild<TBotao *>(ANome); }
    // A note the server makes from nothing, as a sale is made from a quote.
    void CriarPeloServidor(const TNota &ANota)
    {
        AbrirDocumentoCriado(
            [this, ANota] {
                Guardadas[ANota.Id] = ANota;
                return ANota;
            },
            [] { return u"Nota criada."_s; });
    }
    QString TextoSeloSituacao() const { return FSeloSituacao->Texto(); }
    TSeloTom TomSeloSituacao() const { return FSeloSituacao->Tom(); }
    // The footer's main button (the plain ones are not flat).
    QString Principal() const
    {
        for (TBotao *botao : findChildren<TBotao *>())
            if (botao->parentWidget() == pnlRodapeCrud && botao->Plano() && !botao->isHidden())
                return botao->objectName();
        return QString();
    }

protected:
    void CriarControles() override
    {
        TfrmDocumento::CriarControles();
        const TSecaoEdicao secao = CriarSecaoEdicao(u"SecaoNota"_s, u"Nota"_s, 84);
        edtObservacao = Nomeado(new TCampoTexto(secao.Conteudo), "edtObservacao");
        const auto executar = [this](const QString &AAcao, const QString &APergunta) {
            return [this, AAcao, APergunta] {
                ExecutarAcaoDocumento(
                    Botao(u"btn"_s + AAcao), APergunta,
                    [this, AAcao](const TNota &ANota) {
                        return FAPI.Acao(AAcao.toLower(), ANota.Id, ANota.Versao);
                    },
                    AAcao + u" concluído."_s);
            };
        };
        btnFinalizar = DeclararAcao({"btnFinalizar",
                                     u"Finalizar"_s,
                                     u"Fecha a nota."_s,
                                     {u"P"_s},
                                     {u"P"_s},
                                     u"FINALIZAR"_s,
                                     executar(u"Finalizar"_s, u"Finalizar a nota?"_s)});
        btnEstornar = DeclararAcao(
            {"btnEstornar", u"Estornar"_s, u"Desfaz a nota."_s, {u"F"_s}, {u"F"_s}, u"ESTORNAR"_s, [this] {
                 ExecutarAcaoDocumento(
                     btnEstornar, QString(),
                     [this](const TNota &ANota, bool) {
                         return FAPI.Acao(u"estornar"_s, ANota.Id, ANota.Versao);
                     },
                     QString(), {}, true);
             }});
        btnImprimir = DeclararAcao(
            {"btnImprimir", u"Imprimir"_s, u"Ainda não ligada."_s, {u"F"_s, u"E"_s}, {}, QString(), {}});
    }
    QList<TNotaLinha> ListarRegistros(bool &ATemProxima) override
    {
        ATemProxima = false;
        Chamadas.append(u"listar"_s);
        if (FalharLista)
            throw EInvalidOpException(u"Lista indisponível."_s);
        QList<TNotaLinha> linhas;
        for (const auto &[id, nota] : Guardadas)
            linhas.append({id, nota.Numero, nota.Situacao, nota.Versao});
        return linhas;
    }
    TNota ObterRegistro(qint64 AId) override
    {
        ++Leituras;
        if (FalharLeitura)
            throw EInvalidOpException(u"Leitura indisponível."_s);
        return Guardadas.at(AId);
    }
    TNota GravarRegistro(bool AInclusao) override
    {
        TNota nota = AInclusao ? TNota() : *RegistroAtual();
        nota.Observacao = edtObservacao->text();
        Guardadas[nota.Id] = nota;
        return nota;
    }
    void ExcluirRegistroRemoto(qint64 AId) override
    {
        Chamadas.append(u"excluir "_s + QString::number(AId) + u" v"_s + QString::number(VersaoDoAlvo(AId)));
        Guardadas.erase(AId);
    }
    void MostrarRegistro(const TNota &ANota) override { edtObservacao->setText(ANota.Observacao); }
    QString DescricaoRegistro(const TNota &ANota) const override { return QString::number(ANota.Numero); }
    QString DescricaoLinha(const TNotaLinha &ALinha) const override { return QString::number(ALinha.Numero); }

private:
    TNotaAcessoRemoto FAPI;
};

QByteArray NotaJSON(qint64 AId, const char *ASituacao, qint64 AVersao)
{
    return "{\"id_nota\":" + QByteArray::number(AId) + ",\"numero\":17,\"situacao\":\"" + ASituacao +
           "\",\"versao\":" + QByteArray::number(AVersao) + ",\"observacao\":\"do servidor\"}";
}

// One case of the footer: a document in a situation, a user's rights, the list or the document shown.
struct TCasoBotoes
{
    QString Situacao;
    QStringList Permissoes;
    bool Administrador = false;
    bool Aberta = false;
    bool Editar = false;
    bool Excluir = false;
    // "" hidden, "-" shown and disabled, "+" shown and enabled: Finalizar, Estornar, Imprimir.
    QString Finalizar;
    QString Estornar;
    QString Imprimir;
    QString Principal; // the footer's main button while the document is shown
};

} // namespace

} // namespace tst_form_base_documento

Q_DECLARE_METATYPE(tst_form_base_documento::TCasoBotoes)

namespace tst_form_base_documento {

class TTesteFormBaseDocumento final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    std::unique_ptr<TNotaForm> FPagina;

    QTableWidget *Grade() const { return FPagina->findChild<QTableWidget *>(u"grdResultados"_s); }

    void Abrir(const QStringList &APermissoes, bool AAdministrador, const QString &ASituacao)
    {
        FPagina.reset(CriarFormulario<TNotaForm>(nullptr, FSessao->Sessao()->ClienteHTTP(),
                                                 SessaoContextoAutenticado()));
        FPagina->ConfigurarPermissoesOperacao(APermissoes, AAdministrador, u"NOTA.CRIAR"_s, u"NOTA.ALTERAR"_s,
                                              u"NOTA.EXCLUIR"_s);
        FPagina->ConfigurarDireitosPagina(APermissoes, AAdministrador, u"NOTA"_s,
                                          {u"FINALIZAR"_s, u"ESTORNAR"_s});
        FPagina->Guardadas = {{GIdLongo, {GIdLongo, 17, ASituacao, 4, u"guardada"_s}}};
        FPagina->resize(1200, 700);
        FPagina->show();
        FPagina->btnPesquisarClick();
        QCOMPARE(Grade()->rowCount(), 1);
        Grade()->setCurrentCell(0, 0);
    }

private Q_SLOTS:
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void init()
    {
        FSessao->Servidor().LimparRotas();
        FSessao->Servidor().Rotear("POST", "/v1/auth/refresh",
                                   TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
    }
    void cleanup() { FPagina.reset(); }
    void cleanupTestCase() { FSessao.reset(); }

    // Editar, Excluir and the life-cycle actions by situation, rights and what is shown: the situation table
    // decides what may change, each action its situations and its right (ASCII case ignored, the
    // administrator holding all), and the first action shown and enabled leads the footer.
    void botoesPorSituacaoEDireitos_data()
    {
        QTest::addColumn<TCasoBotoes>("caso");
        const QStringList alterarExcluir{u"NOTA.ALTERAR"_s, u"NOTA.EXCLUIR"_s};
        QTest::newRow("pendente na lista")
            << TCasoBotoes{u"P"_s, alterarExcluir, false, false, true, true, {}, {}, {}, {}};
        QTest::newRow("finalizada na lista, administrador")
            << TCasoBotoes{u"F"_s, {}, true, false, false, false, {}, {}, {}, {}};
        QTest::newRow("pendente aberta, alterar sem finalizar")
            << TCasoBotoes{u"P"_s, {u"NOTA.ALTERAR"_s}, false, true, true, false, u"-"_s, {}, {}, {}};
        QTest::newRow("pendente aberta, finalizar em minúsculas") << TCasoBotoes{
            u"P"_s, {u"nota.finalizar"_s}, false, true, false, false, u"+"_s, {}, {}, u"btnFinalizar"_s};
        QTest::newRow("pendente aberta, administrador")
            << TCasoBotoes{u"P"_s, {}, true, true, true, true, u"+"_s, {}, {}, u"btnFinalizar"_s};
        QTest::newRow("situação em minúscula, administrador")
            << TCasoBotoes{u"p"_s, {}, true, true, true, true, u"+"_s, {}, {}, u"btnFinalizar"_s};
        QTest::newRow("finalizada aberta, administrador")
            << TCasoBotoes{u"F"_s, {}, true, true, false, false, {}, u"+"_s, u"-"_s, u"btnEstornar"_s};
        QTest::newRow("finalizada aberta, sem estornar")
            << TCasoBotoes{u"F"_s, {u"NOTA.FINALIZAR"_s}, false, true, false, false, {}, u"-"_s, u"-"_s, {}};
        QTest::newRow("estornada aberta, administrador")
            << TCasoBotoes{u"E"_s, {}, true, true, false, false, {}, {}, u"-"_s, {}};
        QTest::newRow("situação desconhecida: a tabela decide")
            << TCasoBotoes{u"X"_s, {}, true, true, true, true, {}, {}, {}, {}};
    }

    void botoesPorSituacaoEDireitos()
    {
        QFETCH(TCasoBotoes, caso);
        Abrir(caso.Permissoes, caso.Administrador, caso.Situacao);
        if (caso.Aberta) {
            FPagina->grdResultadosDblClick();
            QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        }
        QCOMPARE(FPagina->Botao(u"btnEditar"_s)->isEnabled(), caso.Editar);
        QCOMPARE(FPagina->Botao(u"btnExcluir"_s)->isEnabled(), caso.Excluir);
        QCOMPARE(EstadoBotao(FPagina->btnFinalizar), caso.Finalizar);
        QCOMPARE(EstadoBotao(FPagina->btnEstornar), caso.Estornar);
        QCOMPARE(EstadoBotao(FPagina->btnImprimir), caso.Imprimir);
        // A right missing leaves the action's hint as it is.
        QCOMPARE(FPagina->btnFinalizar->toolTip(), u"Fecha a nota."_s);
        if (caso.Aberta)
            QCOMPARE(FPagina->Principal(), caso.Principal);
    }

    // The list's badge and the record's badge come from the same table; a finished document refuses F4 and
    // Excluir with the page's words and sends nothing.
    void seloERecusasDaSituacao()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({}, true, u"f"_s);
        const qsizetype antes = FSessao->Servidor().Requisicoes().size();
        QCOMPARE(Grade()->item(0, 1)->text(), u"Finalizada"_s);
        FPagina->btnEditarClick();
        FPagina->btnExcluirClick();
        QCOMPARE(FPagina->EstadoCrud(), ecNavegando);
        FPagina->grdResultadosDblClick();
        QCOMPARE(FPagina->TextoIdentificacao(), u"Nota nº 17"_s);
        QCOMPARE(FPagina->TextoSeloSituacao(), u"Finalizada"_s);
        QCOMPARE(FPagina->TomSeloSituacao(), stInformacao);
        FPagina->btnEditarClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const QList<TChamadaDialogo> &chamadas = dialogos->Chamadas();
        QCOMPARE(chamadas.size(), 3);
        QCOMPARE(chamadas.at(0).Tipo, TTipoChamadaDialogo::tcInformacao);
        QCOMPARE(chamadas.at(0).Texto, u"Uma nota fechada é somente para consulta."_s);
        QCOMPARE(chamadas.at(1).Tipo, TTipoChamadaDialogo::tcAviso);
        QCOMPARE(chamadas.at(1).Texto, u"Uma nota fechada não pode ser excluída."_s);
        QCOMPARE(chamadas.at(2).Texto, u"Uma nota fechada é somente para consulta."_s);
        QCOMPARE(FPagina->Chamadas, QStringList{u"listar"_s});
        QCOMPARE(FSessao->Servidor().Requisicoes().size(), antes);
    }

    // A pending document is deleted after a question naming its number, at the version the list showed.
    void exclusaoPeloNumeroENaVersao()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({}, true, u"P"_s);
        dialogos->ResponderSim();
        FPagina->btnExcluirClick();
        QCOMPARE(dialogos->Chamadas().at(0).Texto, u"Excluir a nota nº 17?"_s);
        QCOMPARE(FPagina->Chamadas, (QStringList{u"listar"_s, u"excluir 3000000001 v4"_s, u"listar"_s}));
    }

    // The runner: the question, the call at the version shown with its exact bytes, the answer shown with its
    // badge and the next action, the list read again, the success told; the server's refusal is a warning,
    // the document stays as it was and its action is enabled again.
    void executorDeAcoes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("resposta");
        QTest::addColumn<bool>("falhaLista");
        QTest::newRow("aceita") << 200 << NotaJSON(GIdLongo, "F", 5) << false;
        QTest::newRow("aceita, a lista não relida") << 200 << NotaJSON(GIdLongo, "F", 5) << true;
        QTest::newRow("recusada") << 409
                                  << QByteArray(
                                         "{\"codigo\":\"VERSAO\",\"mensagem\":\"Nota alterada por outro.\"}")
                                  << false;
    }

    void executorDeAcoes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, resposta);
        QFETCH(bool, falhaLista);
        TDialogosRoteirizadosInstalados dialogos;
        FSessao->Servidor().Rotear("POST", "/v1/notas/3000000001/finalizar",
                                   TRespostaRoteirizada::Json(status, resposta));
        Abrir({u"NOTA.FINALIZAR"_s, u"NOTA.ESTORNAR"_s}, false, u"P"_s);
        FPagina->grdResultadosDblClick();
        FPagina->FalharLista = falhaLista;
        const int antes = static_cast<int>(FSessao->Servidor().Requisicoes().size());
        dialogos->ResponderNao();
        FPagina->btnFinalizar->click();
        QCOMPARE(FSessao->Servidor().Requisicoes().size(), antes);
        dialogos->ResponderSim();
        FPagina->btnFinalizar->click();
        const QList<TRequisicaoGravada> novas = FSessao->Servidor().Requisicoes().mid(antes);
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.at(0).Metodo, QByteArray("POST"));
        QCOMPARE(novas.at(0).Corpo, QByteArray("{\"versao\":4}"));
        QVERIFY(!FPagina->Processando());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const QList<TChamadaDialogo> &chamadas = dialogos->Chamadas();
        QCOMPARE(chamadas.at(1).Texto, u"Finalizar a nota?"_s);
        if (status == 200) {
            QCOMPARE(FPagina->RegistroAtual()->Situacao, u"F"_s);
            QCOMPARE(FPagina->VersaoLida(), 5);
            QCOMPARE(FPagina->edtObservacao->text(), u"do servidor"_s);
            QCOMPARE(FPagina->TextoSeloSituacao(), u"Finalizada"_s);
            QCOMPARE(EstadoBotao(FPagina->btnFinalizar), QString());
            QCOMPARE(EstadoBotao(FPagina->btnEstornar), u"+"_s);
            QCOMPARE(FPagina->Principal(), u"btnEstornar"_s);
            QCOMPARE(FPagina->Chamadas, (QStringList{u"listar"_s, u"listar"_s}));
            // What the server did is told first; a list that could not be read again follows as a warning.
            QCOMPARE(chamadas.size(), falhaLista ? 4 : 3);
            QCOMPARE(chamadas.at(2).Tipo, TTipoChamadaDialogo::tcInformacao);
            QCOMPARE(chamadas.at(2).Texto, u"Finalizar concluído."_s);
            if (falhaLista) {
                QCOMPARE(chamadas.at(3).Tipo, TTipoChamadaDialogo::tcAviso);
                QCOMPARE(chamadas.at(3).Texto, u"Lista indisponível."_s);
            }
        } else {
            QCOMPARE(FPagina->RegistroAtual()->Situacao, u"P"_s);
            QCOMPARE(FPagina->VersaoLida(), 4);
            QCOMPARE(FPagina->edtObservacao->text(), u"guardada"_s);
            QCOMPARE(FPagina->TextoSeloSituacao(), u"Pendente"_s);
            QCOMPARE(EstadoBotao(FPagina->btnFinalizar), u"+"_s);
            QCOMPARE(FPagina->Chamadas, QStringList{u"listar"_s});
            QCOMPARE(chamadas.size(), 3);
            QCOMPARE(chamadas.at(2).Tipo, TTipoChamadaDialogo::tcAviso);
            QCOMPARE(chamadas.at(2).Texto, u"Nota alterada por outro."_s);
        }
    }

    void documentoCriado_data()
    {
        QTest::addColumn<bool>("falhaLista");
        QTest::addColumn<bool>("falhaLeitura");
        QTest::newRow("tudo lido") << false << false;
        QTest::newRow("lista que não relê") << true << false;
        QTest::newRow("documento que não se lê") << false << true;
    }

    // A document the server made is told as made, whatever cannot be read after it: the information
    // first, then what failed as a warning; it is shown whenever it can be read.
    void documentoCriado()
    {
        QFETCH(bool, falhaLista);
        QFETCH(bool, falhaLeitura);
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({u"NOTA.CRIAR"_s}, false, u"P"_s);
        FPagina->FalharLista = falhaLista;
        FPagina->FalharLeitura = falhaLeitura;
        FPagina->CriarPeloServidor({GIdLongo + 1, 18, u"P"_s, 1, u"nova"_s});
        QVERIFY(!FPagina->Processando());
        QCOMPARE(FPagina->EstadoCrud(), falhaLeitura ? ecNavegando : ecVisualizando);
        if (!falhaLeitura)
            QCOMPARE(FPagina->edtObservacao->text(), u"nova"_s);
        QStringList conversa;
        for (const TChamadaDialogo &chamada : dialogos->Chamadas())
            conversa.append(QString::number(int(chamada.Tipo)) + u' ' + chamada.Texto);
        QStringList esperada{QString::number(int(TTipoChamadaDialogo::tcInformacao)) + u" Nota criada."_s};
        if (falhaLista || falhaLeitura)
            esperada.append(QString::number(int(TTipoChamadaDialogo::tcAviso)) +
                            u" O documento Nota nº 18 foi criado, mas a tela não pôde ser atualizada.\n\n"_s +
                            (falhaLista ? u"Lista indisponível."_s : u"Leitura indisponível."_s));
        QCOMPARE(conversa, esperada);
    }

    // A refusal of an action that reads again first: the document as the server holds it now is shown (its
    // version, its fields, its badge and buttons), then the warning; when that read fails too, the document
    // shown stays and the warning still comes.
    void recusaRelida_data()
    {
        QTest::addColumn<bool>("falhaLeitura");
        QTest::newRow("relida") << false;
        QTest::newRow("leitura falhou") << true;
    }

    void recusaRelida()
    {
        QFETCH(bool, falhaLeitura);
        TDialogosRoteirizadosInstalados dialogos;
        FSessao->Servidor().Rotear(
            "POST", "/v1/notas/3000000001/estornar",
            TRespostaRoteirizada::Json(409,
                                       "{\"codigo\":\"VERSAO\",\"mensagem\":\"Nota alterada por outro.\"}"));
        Abrir({u"NOTA.ESTORNAR"_s}, false, u"F"_s);
        FPagina->grdResultadosDblClick();
        // Meanwhile another user reversed it.
        FPagina->Guardadas[GIdLongo] = {GIdLongo, 17, u"E"_s, 6, u"mudada"_s};
        FPagina->FalharLeitura = falhaLeitura;
        FPagina->Chamadas.clear();
        FPagina->Leituras = 0;
        FPagina->btnEstornar->click();
        QCOMPARE(FPagina->Leituras, 1);
        QCOMPARE(FPagina->Chamadas, QStringList());
        QVERIFY(!FPagina->Processando());
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QCOMPARE(FPagina->VersaoLida(), falhaLeitura ? 4 : 6);
        QCOMPARE(FPagina->edtObservacao->text(), falhaLeitura ? u"guardada"_s : u"mudada"_s);
        QCOMPARE(FPagina->TextoSeloSituacao(), falhaLeitura ? u"Finalizada"_s : u"Estornada"_s);
        QCOMPARE(EstadoBotao(FPagina->btnEstornar), falhaLeitura ? u"+"_s : QString());
        QCOMPARE(dialogos->Chamadas().size(), 1);
        QCOMPARE(dialogos->Chamadas().at(0).Tipo, TTipoChamadaDialogo::tcAviso);
        QCOMPARE(dialogos->Chamadas().at(0).Texto, u"Nota alterada por outro."_s);
    }

    // "Now" is the clock the tests set, and the system's again once it is taken away.
    void relogioDosDocumentos()
    {
        const QDateTime fixo(QDate(2026, 12, 10), QTime(8, 30), Qt::LocalTime);
        const TRelogioDocumento anterior = DefinirRelogioDocumento([fixo] { return fixo; });
        QCOMPARE(AgoraDocumento(), fixo);
        DefinirRelogioDocumento(anterior);
        QVERIFY(qAbs(AgoraDocumento().secsTo(QDateTime::currentDateTime())) < 60);
    }
};

QUELVORA_TESTE_MAIN(tst_form_base_documento, TTesteFormBaseDocumento)

} // namespace tst_form_base_documento

#include "tst_form_base_documento.moc"
