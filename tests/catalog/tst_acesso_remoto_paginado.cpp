/*
 * Checks, against a fake HTTP server, which bytes the paged list clients send, that an
 * out-of-range page is refused before any request, and how a record's id enters its route.
 * CasosPagina is the shared table: the query test runs over its rows by index, and the guard test
 * calls the same lists with bad page numbers. Listar turns a row into a call on the matching
 * client. One logged-in session serves the whole run, so init clears the routes and moves FMarca
 * forward, and a test then looks just at the requests recorded after that mark.
 */
#include "catalog/instituicao_financeira_acesso_remoto.h"
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/session/acesso_remoto_paginado.h"
#include "people/places/geografia_acesso_remoto.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace tst_acesso_remoto_paginado {

namespace {

// A register of the kit's own with no situation of its kind: only members a caller adds go after the page.
struct TItemTeste
{
    int Id = 0;
};

// The page shape handed to TAcessoRemotoPaginado as its third argument; the tests read
// TemProximaPagina from it and send empty item lists.
struct TPaginaItemTeste
{
    QList<TItemTeste> Itens;
    bool TemProximaPagina = false;
};

// The smallest client of the paged base: a route, the error texts, a reader that takes just "id",
// and a writer that yields an empty object because nothing here saves an item.
class TItemTesteAcessoRemoto final : public TAcessoRemotoPaginado<TItemTeste, TItemTeste, TPaginaItemTeste>
{
public:
    TItemTesteAcessoRemoto(THTTP *AHTTP, std::shared_ptr<ISessaoContextoAutenticado> AContexto)
        : TAcessoRemotoPaginado(
              AHTTP, std::move(AContexto),
              {u"/itens-teste"_s,
               QString(),
               u"A API retornou dados inválidos para o item."_s,
               {u"A API retornou uma lista de itens inválida."_s, u"A API não retornou os itens."_s,
                u"A API retornou um item inválido."_s},
               [](const TJSONValor &AObjeto) { return TItemTeste{LerInteiroJSON(AObjeto, u"id"_s)}; },
               [](const TItemTeste &) { return TJSONValor::Objeto(); }})
    {}

    // Passes the filters on as the caller built them, so a test can add members of its own after
    // the search text.
    TPaginaItemTeste Listar(int APagina, int ATamanhoPagina, const TFiltrosLista &AFiltros) const
    {
        return ListarPagina(APagina, ATamanhoPagina, AFiltros);
    }
};

enum class TLista
{
    Paises,
    Estados,
    Cidades,         // the lookup list, no situation
    CidadesCadastro, // the register's list, with the situation
    Bancos,
    ItensTeste, // the search and an extra member, in the order given
};

// One list call and the bytes of its path and query as the server receives them.
struct TCasoPagina
{
    // Plain char pointer because addRow formats it through "%s".
    const char *Nome;
    TLista Lista;
    int Pagina;
    int Tamanho;
    QString Pesquisa;
    int Situacao; // the register's enum: active, inactive, all
    QByteArray Alvo;
};

const QList<TCasoPagina> &CasosPagina()
{
    static const QList<TCasoPagina> casos = {
        {"países, acentos e &", TLista::Paises, 1, 50, u"São Tomé & X"_s, 2,
         "/v1/paises?pagina=1&tamanho_pagina=50&pesquisa=S%C3%A3o%20Tom%C3%A9%20%26%20X&situacao=todos"},
        {"estados, brancos nas pontas", TLista::Estados, 2, 200, u" são "_s, 1,
         "/v1/estados?pagina=2&tamanho_pagina=200&pesquisa=%20s%C3%A3o%20&situacao=inativos"},
        {"cidades da pesquisa, sem situação", TLista::Cidades, 3, 1, u"a+b=c?"_s, 0,
         "/v1/cidades?pagina=3&tamanho_pagina=1&pesquisa=a%2Bb%3Dc%3F"},
        {"cidades do cadastro, ativas", TLista::CidadesCadastro, 1, 20, u"100% #1/2"_s, 0,
         "/v1/cidades?pagina=1&tamanho_pagina=20&pesquisa=100%25%20%231%2F2&situacao=ativos"},
        {"bancos, pesquisa vazia", TLista::Bancos, 1, 50, QString(), 0,
         "/v1/instituicoes-financeiras?pagina=1&tamanho_pagina=50&pesquisa=&situacao=ativos"},
        {"bancos, não reservados ficam", TLista::Bancos, 4, 10, u"Caixa-Econ._~Federal"_s, 2,
         "/v1/"
         "instituicoes-financeiras?pagina=4&tamanho_pagina=10&pesquisa=Caixa-Econ._~Federal&situacao=todos"},
        {"bancos, inativos", TLista::Bancos, 1, 20, u"ç"_s, 1,
         "/v1/instituicoes-financeiras?pagina=1&tamanho_pagina=20&pesquisa=%C3%A7&situacao=inativos"},
        {"membro a mais depois da pesquisa", TLista::ItensTeste, 1, 20, u"x y"_s, 0,
         "/v1/itens-teste?pagina=1&tamanho_pagina=20&pesquisa=x%20y&id_marca=7&codigo=A%26B"},
    };
    return casos;
}

} // namespace

class TTesteAcessoRemotoPaginado final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    // How many requests the server had recorded when the current test row began.
    int FMarca = 0;

    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }
    THTTP *HTTP() const { return FSessao->Sessao()->ClienteHTTP(); }

    // Lists one page of ALista and answers its "tem_proxima_pagina".
    bool Listar(TLista ALista, int APagina, int ATamanho, const QString &APesquisa, int ASituacao) const
    {
        // The context is fetched and the client built anew for each call, so no client state
        // passes from one case to the next.
        const auto contexto = SessaoContextoAutenticado();
        switch (ALista) {
        case TLista::Paises:
            return TPaisAcessoRemoto(HTTP(), contexto)
                .Listar(APagina, ATamanho, APesquisa, TPaisFiltroSituacao(ASituacao))
                .TemProximaPagina;
        case TLista::Estados:
            return TEstadoAcessoRemoto(HTTP(), contexto)
                .Listar(APagina, ATamanho, APesquisa, TEstadoFiltroSituacao(ASituacao))
                .TemProximaPagina;
        // ASituacao is left out here, and the expected target accordingly ends at the search text.
        case TLista::Cidades:
            return TCidadeAcessoRemoto(HTTP(), contexto)
                .Listar(APagina, ATamanho, APesquisa)
                .TemProximaPagina;
        case TLista::CidadesCadastro:
            return TCidadeAcessoRemoto(HTTP(), contexto)
                .ListarCadastro(APagina, ATamanho, APesquisa, TCidadeFiltroSituacao(ASituacao))
                .TemProximaPagina;
        case TLista::Bancos:
            return TInstituicaoFinanceiraAcessoRemoto(HTTP(), contexto)
                .Listar(APagina, ATamanho, APesquisa, TInstituicaoFinanceiraFiltroSituacao(ASituacao))
                .TemProximaPagina;
        // Leaves the switch for the code below it; the other cases return from inside.
        case TLista::ItensTeste:
            break;
        }
        // The order of these calls is the order in the query: pesquisa, id_marca, codigo. The
        // value "A&B" must arrive as A%26B, otherwise its ampersand would start another member.
        const TFiltrosLista filtros =
            TFiltrosLista().Pesquisa(APesquisa).Membro(u"id_marca"_s, u"7"_s).Membro(u"codigo"_s, u"A&B"_s);
        return TItemTesteAcessoRemoto(HTTP(), contexto).Listar(APagina, ATamanho, filtros).TemProximaPagina;
    }

private slots:
    // Logging in once is enough because the tests change routes and not the session.
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
    }
    // Runs before every data row. LimparRotas also drops the refresh route, so it is put back for
    // a session that renews its token. The mark is taken last, which leaves earlier requests out
    // of the test's count.
    void init()
    {
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        FMarca = Servidor().QuantidadeRequisicoes();
    }
    // Ends the session while the application object still exists, instead of waiting for the test
    // object's destructor.
    void cleanupTestCase() { FSessao.reset(); }

    // Each case gives two rows, one per value of the flag, so a client that answered a constant
    // would fail one of them. The row carries the index because an int needs no metatype
    // declaration.
    void consultaEmBytes_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<bool>("proxima");
        for (int i = 0; i < CasosPagina().size(); ++i) {
            QTest::addRow("%s, com próxima", CasosPagina().at(i).Nome) << i << true;
            QTest::addRow("%s, última", CasosPagina().at(i).Nome) << i << false;
        }
    }

    // One request, the exact path and query, and the next-page flag read with the page.
    void consultaEmBytes()
    {
        QFETCH(int, caso);
        QFETCH(bool, proxima);
        const TCasoPagina &linha = CasosPagina().at(caso);
        // The route is the exact expected target, and the body holds no items, so the flag is the
        // one thing that varies in the answer.
        Servidor().Rotear(
            "GET", linha.Alvo,
            TRespostaRoteirizada::Json(200, QByteArray("{\"dados\":[],\"tem_proxima_pagina\":") +
                                                (proxima ? "true" : "false") + '}'));
        const bool temProxima =
            Listar(linha.Lista, linha.Pagina, linha.Tamanho, linha.Pesquisa, linha.Situacao);
        // mid(FMarca) skips what was recorded before this row: with a mark of 5, the list starts
        // at the sixth request. A size of 1 also rules out a repeated or an extra call.
        const QList<TRequisicaoGravada> novas = Servidor().Requisicoes().mid(FMarca);
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, QByteArray("GET"));
        QCOMPARE(novas.first().Alvo, linha.Alvo);
        QCOMPARE(temProxima, proxima);
    }

    // The values sit just outside the limits: page 0 and sizes 0 and 201. The accepted edges,
    // sizes 1 and 200, are covered by rows of CasosPagina. The expected message is the name of the
    // refused parameter.
    void guardasDaPagina_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("página 0") << 0 << 20 << u"APagina"_s;
        QTest::newRow("página negativa") << -1 << 20 << u"APagina"_s;
        QTest::newRow("tamanho 0") << 1 << 0 << u"ATamanhoPagina"_s;
        QTest::newRow("tamanho 201") << 1 << 201 << u"ATamanhoPagina"_s;
    }

    // Every paged list refuses the page before anything is sent.
    void guardasDaPagina()
    {
        QFETCH(int, pagina);
        QFETCH(int, tamanho);
        QFETCH(QString, mensagem);
        // Answers any GET under /v1 with a valid empty page, so a call that got past its guard
        // would fail on the missing exception and not on an unrouted request.
        Servidor().Rotear("GET", "/v1/*",
                          TRespostaRoteirizada::Json(200, "{\"dados\":[],\"tem_proxima_pagina\":false}"));
        for (const TCasoPagina &linha : CasosPagina())
            QCOMPARE(MensagemDaFalha<EArgumentOutOfRangeException>(
                         [&] { Listar(linha.Lista, pagina, tamanho, linha.Pesquisa, linha.Situacao); }),
                     mensagem);
        // An unchanged count proves that none of the calls in the loop reached the server.
        QCOMPARE(Servidor().QuantidadeRequisicoes(), FMarca);
    }

    // The record's calls build "route/id" in one place, a 64-bit id whole.
    void registroPorId()
    {
        Servidor().Rotear("DELETE", "/v1/*", TRespostaRoteirizada::Texto(204, QByteArray()));
        // 3000000001 is above 2147483647, the largest signed 32-bit value; cut to 32 bits it would
        // appear in the path as -1294967295.
        TInstituicaoFinanceiraAcessoRemoto(HTTP(), SessaoContextoAutenticado()).Excluir(3000000001);
        TPaisAcessoRemoto(HTTP(), SessaoContextoAutenticado()).Excluir(12);
        const QList<TRequisicaoGravada> novas = Servidor().Requisicoes().mid(FMarca);
        QCOMPARE(novas.size(), 2);
        QCOMPARE(novas.at(0).Alvo, QByteArray("/v1/instituicoes-financeiras/3000000001"));
        QCOMPARE(novas.at(1).Alvo, QByteArray("/v1/paises/12"));
    }
};

QUELVORA_TESTE_MAIN(tst_acesso_remoto_paginado, TTesteAcessoRemotoPaginado)

} // namespace tst_acesso_remoto_paginado

#include "tst_acesso_remoto_paginado.moc"
