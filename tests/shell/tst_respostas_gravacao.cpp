// What every document family's write answers, read with its id and version held strictly: a malformed id or
// version is the family's own "invalid answer" error, never a document 0 at version 0 whose next save would
// go without its version. One table over the eight families and the ways an answer goes wrong.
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

struct TFamilia
{
    const char *Nome;
    QByteArray MembroId;
    QString Mensagem;
    // The family's creation against the session's fake server.
    std::function<void(THTTP *)> Criar;
};

template<class TCliente, class TGravacao>
std::function<void(THTTP *)> CriarCom()
{
    return [](THTTP *AHTTP) {
        const TCliente cliente(AHTTP, SessaoContextoAutenticado());
        cliente.Criar(TGravacao());
    };
}

const QList<TFamilia> &Familias()
{
    static const QList<TFamilia> familias = {
        {"venda", "id_venda", u"A API retornou uma venda inválido."_s,
         CriarCom<TVendaAcessoRemoto, TVendaGravacao>()},
        {"orçamento", "id_venda_orcamento", u"A API retornou um orçamento inválido."_s,
         CriarCom<TVendaOrcamentoAcessoRemoto, TVendaOrcamentoGravacao>()},
        {"pedido de venda", "id_venda_pedido", u"A API retornou um pedido inválido."_s,
         CriarCom<TVendaPedidoAcessoRemoto, TVendaPedidoGravacao>()},
        {"retirada", "id_venda_retirada", u"A API retornou uma retirada inválido."_s,
         CriarCom<TVendaRetiradaAcessoRemoto, TVendaRetiradaGravacao>()},
        {"estorno", "id_venda_estorno", u"A API retornou um estorno de venda inválido."_s,
         CriarCom<TVendaEstornoAcessoRemoto, TVendaEstornoGravacao>()},
        {"pedido de compra", "id_compra_pedido", u"A API retornou um pedido de compra inválido."_s,
         CriarCom<TCompraPedidoAcessoRemoto, TCompraPedidoGravacao>()},
        {"entrada de compra", "id_compra_entrada", u"A API retornou uma entrada de compra inválida."_s,
         CriarCom<TCompraEntradaAcessoRemoto, TCompraEntradaGravacao>()},
        {"ajuste de estoque", "id_ajuste_estoque", u"A API retornou um ajuste de estoque inválido."_s,
         CriarCom<TAjusteEstoqueAcessoRemoto, TAjusteEstoqueEdicao>()},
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
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    void cleanupTestCase() { FSessao.reset(); }

    void idEVersaoLidosComRigor_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<int>("defeito");
        for (int f = 0; f < Familias().size(); ++f)
            for (int d = 0; d < Defeitos().size(); ++d)
                QTest::addRow("%s, %s", Familias().at(f).Nome, Defeitos().at(d).Nome) << f << d;
    }

    void idEVersaoLidosComRigor()
    {
        QFETCH(int, familia);
        QFETCH(int, defeito);
        const TFamilia &Familia = Familias().at(familia);
        QByteArray corpo = Defeitos().at(defeito).Corpo;
        corpo.replace("%1", Familia.MembroId);
        FSessao->Servidor().LimparRotas();
        FSessao->Servidor().Rotear("POST", "/v1/*", TRespostaRoteirizada::Json(201, corpo));
        try {
            Familia.Criar(FSessao->Sessao()->ClienteHTTP());
            QFAIL("a resposta foi aceita");
        } catch (const EHTTPErro &erro) {
            QCOMPARE(erro.CodigoErro(), u"RESPOSTA_INVALIDA"_s);
            QCOMPARE(erro.CodigoStatusHTTP(), 201);
            QCOMPARE(erro.Message(), Familia.Mensagem);
        }
    }
};

QUELVORA_TESTE_MAIN(tst_respostas_gravacao, TTesteRespostasGravacao)

} // namespace tst_respostas_gravacao

#include "tst_respostas_gravacao.moc"
