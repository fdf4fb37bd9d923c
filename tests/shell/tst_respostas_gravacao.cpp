// What every document family's write answers, read with its id and version held strictly: a malformed id or
// version is the family's own "invalid answer" error, never a document 0 at version 0 whose next save would
// go without its version. One table over the eight families, their writes (creation, change, a life-cycle
// action) and the ways an answer goes wrong.
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "purchasing-stock/compra_pedido_acesso_remoto.h"
#include "purchasing-stock/documento_estoque_acesso_remoto.h"
#include "sales/venda_acesso_remoto.h"
#include "sales/venda_estorno_acesso_remoto.h"
#include "sales/venda_orcamento_acesso_remoto.h"
#include "sales/venda_pedido_acesso_remoto.h"
#include "sales/venda_retirada_acesso_remoto.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_respostas_gravacao {

namespace {

// One write of a family against the session's fake server: its verb and the status it expects.
struct TEscrita
{
    const char *Nome;
    QByteArray Verbo;
    // Used twice: the fake server answers with it, and the error raised must carry it. A malformed
    // creation is therefore expected to report 201, which shows that the refusal came from reading
    // the body and not from the HTTP status.
    int Status;
    // Builds the family's client over the given HTTP object and makes the call. Whatever the call
    // returns is dropped, since a row passes only when it throws.
    std::function<void(THTTP *)> Executar;
};

struct TFamilia
{
    const char *Nome;
    // Takes the place of "%1" in the bodies of Defeitos(), so one list of malformed answers serves
    // all the families.
    QByteArray MembroId;
    // Compared whole with the error's message, so a change of wording in a client has to be
    // repeated here.
    QString Mensagem;
    QList<TEscrita> Escritas;
};

// The family's creation and change of an empty document, and its life-cycle action AAcao ("finalizar", ...).
template<class TCliente, class TGravacao>
TFamilia Familia(const char *ANome, const QByteArray &AMembroId, const QString &AMensagem,
                 const char *ANomeAcao, std::function<void(const TCliente &)> AAcao)
{
    // Turns a call on a client into a call on an HTTP object. The client and its authenticated
    // context are created when the write runs, not when the table is built, and AChamada is
    // captured by value because the returned lambda outlives this parameter.
    const auto com = [](std::function<void(const TCliente &)> AChamada) {
        return [AChamada](THTTP *AHTTP) { AChamada(TCliente(AHTTP, SessaoContextoAutenticado())); };
    };
    // The change uses id 5, the same id the bodies carry wherever their id is well formed, so a
    // mismatched id is not what gets the answer refused.
    return {
        ANome,
        AMembroId,
        AMensagem,
        {{"criar", "POST", 201, com([](const TCliente &ACliente) { ACliente.Criar(TGravacao()); })},
         {"atualizar", "PUT", 200, com([](const TCliente &ACliente) { ACliente.Atualizar(5, TGravacao()); })},
         {ANomeAcao, "POST", 200, com(std::move(AAcao))}}};
}

const QList<TFamilia> &Familias()
{
    // Built on the first call and kept for the whole run. Test rows hold positions in this list,
    // and the test keeps references into it.
    static const QList<TFamilia> familias = {
        Familia<TVendaAcessoRemoto, TVendaGravacao>(
            "venda", "id_venda", u"A API retornou uma venda inválido."_s, "finalizar",
            [](const TVendaAcessoRemoto &ACliente) { ACliente.Finalizar(5, TVendaFinalizacao()); }),
        Familia<TVendaOrcamentoAcessoRemoto, TVendaOrcamentoGravacao>(
            "orçamento", "id_venda_orcamento", u"A API retornou um orçamento inválido."_s, "emitir",
            [](const TVendaOrcamentoAcessoRemoto &ACliente) { ACliente.Emitir(5, 2); }),
        Familia<TVendaPedidoAcessoRemoto, TVendaPedidoGravacao>(
            "pedido de venda", "id_venda_pedido", u"A API retornou um pedido inválido."_s, "liberar",
            [](const TVendaPedidoAcessoRemoto &ACliente) { ACliente.Liberar(5, 2, QString()); }),
        Familia<TVendaRetiradaAcessoRemoto, TVendaRetiradaGravacao>(
            "retirada", "id_venda_retirada", u"A API retornou uma retirada inválido."_s, "finalizar",
            [](const TVendaRetiradaAcessoRemoto &ACliente) { ACliente.Finalizar(5, 2); }),
        Familia<TVendaEstornoAcessoRemoto, TVendaEstornoGravacao>(
            "estorno", "id_venda_estorno", u"A API retornou um estorno de venda inválido."_s, "finalizar",
            [](const TVendaEstornoAcessoRemoto &ACliente) { ACliente.Finalizar(5, 2); }),
        Familia<TCompraPedidoAcessoRemoto, TCompraPedidoGravacao>(
            "pedido de compra", "id_compra_pedido", u"A API retornou um pedido de compra inválido."_s,
            "liberar", [](const TCompraPedidoAcessoRemoto &ACliente) { ACliente.Liberar(5, 2); }),
        Familia<TCompraEntradaAcessoRemoto, TCompraEntradaGravacao>(
            "entrada de compra", "id_compra_entrada", u"A API retornou uma entrada de compra inválida."_s,
            "finalizar", [](const TCompraEntradaAcessoRemoto &ACliente) { ACliente.Finalizar(5, 2); }),
        Familia<TAjusteEstoqueAcessoRemoto, TAjusteEstoqueEdicao>(
            "ajuste de estoque", "id_ajuste_estoque", u"A API retornou um ajuste de estoque inválido."_s,
            "finalizar", [](const TAjusteEstoqueAcessoRemoto &ACliente) { ACliente.Finalizar(5, 2); }),
    };
    return familias;
}

// How the answer's id and version go wrong; "%1" is the family's id member.
struct TDefeito
{
    const char *Nome;
    QByteArray Corpo;
};

const QList<TDefeito> &Defeitos()
{
    // Each body spoils one member and leaves the other valid (id 5 or version 3), so a refusal can
    // be traced to that single defect.
    static const QList<TDefeito> defeitos = {
        {"sem id", "{\"versao\":3}"},
        {"sem versão", "{\"%1\":5}"},
        {"versão em texto", "{\"%1\":5,\"versao\":\"3\"}"},
        {"versão nula", "{\"%1\":5,\"versao\":null}"},
        {"versão fracionária", "{\"%1\":5,\"versao\":3.5}"},
        {"id zero", "{\"%1\":0,\"versao\":3}"},
        {"id em texto", "{\"%1\":\"5\",\"versao\":3}"},
    };
    return defeitos;
}

} // namespace

class TTesteRespostasGravacao final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;

private Q_SLOTS:
    void initTestCase()
    {
        // One logged-in session serves all rows. It must exist before any write runs, because each
        // client asks for the authenticated context.
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void cleanupTestCase() { FSessao.reset(); }

    // Crosses families, writes and defects: 8 x 3 x 7 = 168 rows, the first named "venda, criar,
    // sem id". The columns are plain indices, so the structs need no registration as Qt metatypes.
    void idEVersaoLidosComRigor_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("escrita");
        QTest::addColumn<int>("defeito");
        for (int f = 0; f < Familias().size(); ++f)
            for (int e = 0; e < Familias().at(f).Escritas.size(); ++e)
                for (int d = 0; d < Defeitos().size(); ++d)
                    QTest::addRow("%s, %s, %s", Familias().at(f).Nome, Familias().at(f).Escritas.at(e).Nome,
                                  Defeitos().at(d).Nome)
                        << f << e << d;
    }

    void idEVersaoLidosComRigor()
    {
        QFETCH(int, familia);
        QFETCH(int, escrita);
        QFETCH(int, defeito);
        const TFamilia &f = Familias().at(familia);
        const TEscrita &e = f.Escritas.at(escrita);
        QByteArray corpo = Defeitos().at(defeito).Corpo;
        // Works on a copy, leaving the shared template intact for the next family. For "venda"
        // with "id zero" the body becomes {"id_venda":0,"versao":3}; "sem id" has no placeholder
        // and stays as it is.
        corpo.replace("%1", f.MembroId);
        // The server is shared by all rows, so the routes of the previous row are cleared before
        // this row's answer is set.
        FSessao->Servidor().LimparRotas();
        // The path is a wildcard: a row depends on the write's verb, not on the family's exact
        // address.
        FSessao->Servidor().Rotear(e.Verbo, "/v1/*", TRespostaRoteirizada::Json(e.Status, corpo));
        try {
            e.Executar(FSessao->Sessao()->ClienteHTTP());
            // Reached only when the client accepted the malformed body without throwing.
            QFAIL("a resposta foi aceita");
        } catch (const EHTTPErro &erro) {
            QCOMPARE(erro.CodigoErro(), u"RESPOSTA_INVALIDA"_s);
            QCOMPARE(erro.CodigoStatusHTTP(), e.Status);
            QCOMPARE(erro.Message(), f.Mensagem);
        }
    }
};

QUELVORA_TESTE_MAIN(tst_respostas_gravacao, TTesteRespostasGravacao)

} // namespace tst_respostas_gravacao

#include "tst_respostas_gravacao.moc"
