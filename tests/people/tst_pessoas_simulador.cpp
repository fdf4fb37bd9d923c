/*
 * Runs the people, places and access clients end to end over HTTP against an API simulator that
 * init starts before each test and cleanup destroys after it. A test builds its clients from the
 * HTTP client and the session held in the fixture, which init has already logged in as admin. The
 * tests then create, look up, change and delete records through one class and read them back
 * through another, so a result depends on both ends agreeing. Several checks rest on records the
 * simulator already holds, such as the names in the sales rows and the places looked up by code.
 */
#include "framework/base/excecoes.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "people/access/perfil_acesso_acesso_remoto.h"
#include "people/access/usuario_acesso_remoto.h"
#include "people/person/cliente_acesso_remoto.h"
#include "people/person/colaborador_acesso_remoto.h"
#include "people/person/fornecedor_acesso_remoto.h"
#include "people/person/pessoa_fonte_pesquisa.h"
#include "people/places/cep_acesso_remoto.h"
#include "people/places/geografia_fonte_pesquisa.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <QtTest>

#include <memory>

// The routes a person tries the people, places and access screens with, walked through the client's own
// remote-access classes against the API simulator.
using namespace Qt::Literals::StringLiterals;

namespace tst_pessoas_simulador {

// Qt Test runs the private slots as tests, except the reserved names initTestCase, init and
// cleanup, and the _data slot, which feeds the test of the same name. Q_OBJECT sits in a source
// file here, so the .moc include at the end must stay or the class will not link.
class TTestePessoasSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    // Declared after the simulator, so that even without cleanup the session is destroyed first.
    std::unique_ptr<TSessaoGerenciador> FSessao;

    // Taken from the current session on every call. init replaces the session, so a pointer from
    // an earlier test must not be kept.
    THTTP *HTTP() const { return FSessao->ClienteHTTP(); }
    // The session outlives every client a test makes.
    std::shared_ptr<ISessaoContextoAutenticado> Contexto() const
    {
        // The empty deleter makes this a view that owns nothing. FSessao stays the sole owner, and
        // a default deleter would destroy the session a second time.
        return std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(),
                                                           [](ISessaoContextoAutenticado *) {});
    }

    void Entrar(const QString &ALogin, const QString &ASenha) { EntrarNoSimulador(*FSessao, ALogin, ASenha); }

    // Fills the fields a create needs and uses one name for both name fields. The document is
    // passed on exactly as given, punctuated or empty. Versao is left at its default, so an update
    // has to set it from the stored record.
    static TPessoaGravacao NovaPessoa(const QString &ADocumento, const QString &ANome)
    {
        TPessoaGravacao dados;
        dados.TipoPessoa = 1;
        dados.CPFouCNPJ = ADocumento;
        dados.NomeLegal = ANome;
        dados.NomeExibicao = ANome;
        dados.Ativo = true;
        return dados;
    }

private slots:
    // Runs once, before the first init builds a session and its HTTP client, so the identity is
    // already in place for them.
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(TPlataformaIdentidadeAplicacao::Create(
            QStringLiteral("quelvora-erp-desktop"), QStringLiteral("0.2.0"), 3));
    }

    // Runs before each test and before each data row. The simulator has to be started before
    // Origem is read, because the session is built on that origin. A failed QVERIFY returns at
    // once, leaving no new session and no login.
    void init()
    {
        FSimulador = std::make_unique<TSimuladorAPI>();
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = SessaoParaSimulador(FSimulador->Origem());
        Entrar(QStringLiteral("admin"), QStringLiteral("admin123"));
    }

    // The session goes first, as its HTTP client still points at the simulator.
    void cleanup()
    {
        FSessao.reset();
        FSimulador.reset();
    }

    // One person store under three roles: a document is unique, and a person found by it is linked to
    // another role.
    void papeisSobreUmCadastro()
    {
        // Both classes share one login, so whatever the client role stores is visible to the
        // supplier role.
        TClienteAcessoRemoto clientes(HTTP(), Contexto());
        TFornecedorAcessoRemoto fornecedores(HTTP(), Contexto());
        clientes.DefinirComercial(0, {3});
        const TPessoa criada =
            clientes.Criar(NovaPessoa(QStringLiteral("153.509.460-56"), QStringLiteral("Zélia Prado")));
        // Punctuation is dropped on the way: 153.509.460-56 is read back as 15350946056.
        QCOMPARE(criada.CPFouCNPJ, QStringLiteral("15350946056"));
        QCOMPARE(clientes.CondicoesAtuais().size(), 1);

        // The same document comes back without punctuation, under another name and through the
        // other role, and must still be refused with a 409. QFAIL is reached when Criar returns
        // normally.
        try {
            fornecedores.Criar(NovaPessoa(QStringLiteral("15350946056"), QStringLiteral("Outra")));
            QFAIL("o documento repetido foi aceito");
        } catch (const EHTTPErro &e) {
            QCOMPARE(e.CodigoStatusHTTP(), 409);
            QCOMPARE(e.CodigoErro(), QStringLiteral("DOCUMENTO_DUPLICADO"));
        }

        // People without a document are not duplicates of each other.
        for (const QString &nome : {QStringLiteral("Consumidor Balcão"), QStringLiteral("Outro Consumidor")})
            QVERIFY(clientes.Criar(NovaPessoa(QString(), nome)).Id > 0);

        // The lookup has three outcomes, checked in turn: the person exists without the supplier
        // role, then holds it once AssociarPessoa has run, and an unknown document is reported as
        // a state instead of an exception.
        const TPessoaResultadoLocalizacao achada =
            fornecedores.LocalizarPorDocumento(QStringLiteral("15350946056"));
        QCOMPARE(achada.Situacao, slpSemPapel);
        QCOMPARE(achada.Id, criada.Id);
        fornecedores.AssociarPessoa(criada.Id);
        QCOMPARE(fornecedores.LocalizarPorDocumento(QStringLiteral("15350946056")).Situacao, slpPapelAtivo);
        // The search ignores case and accents, since "zelia" finds "Zélia".
        QCOMPARE(fornecedores.Listar(1, 50, QStringLiteral("zelia"), true).Pessoas.size(), 1);
        QCOMPARE(fornecedores.LocalizarPorDocumento(QStringLiteral("00000000191")).Situacao,
                 slpNaoEncontrada);

        const QList<TPessoaSugestao> sugestoes = fornecedores.SugerirPessoas(QStringLiteral("Zél"));
        QCOMPARE(sugestoes.size(), 1);
        QCOMPARE(sugestoes.at(0).Situacao, slpPapelAtivo);

        // Versao is read again through the supplier class because the person was linked to a role
        // after criada was returned.
        TPessoaGravacao alterada =
            NovaPessoa(QStringLiteral("15350946056"), QStringLiteral("Zélia Prado Lima"));
        alterada.Versao = fornecedores.Obter(criada.Id).Versao;
        QCOMPARE(fornecedores.Atualizar(criada.Id, alterada).NomeLegal, QStringLiteral("Zélia Prado Lima"));
        // Deleting through the supplier class must not delete the person: the client class still
        // reads the same id.
        fornecedores.Excluir(criada.Id);
        QCOMPARE(clientes.Obter(criada.Id).Id, criada.Id);

        // The first listed employee is found again by its code, while the client made above is no
        // employee and so is not found by id on this route.
        TPessoaFontePesquisa colaboradores(HTTP(), Contexto(),
                                           QStringLiteral("/usuarios/opcoes-colaboradores"), true);
        const TPaginaPesquisa pagina = colaboradores.Pesquisar(1, 50, QString());
        QVERIFY(!pagina.Itens.isEmpty());
        TItemPesquisa item;
        QVERIFY(colaboradores.ObterPorCodigo(pagina.Itens.first().Codigo, item));
        QVERIFY(!colaboradores.ObterPorId(criada.Id, item));
    }

    // The clients and sellers a sales document offers: the persons of each role, on the three documents'
    // routes, found by name and read back by id.
    void opcoesDosDocumentosDeVenda_data()
    {
        // Three base routes with six cases each give 18 rows. A row pairs a role's route with a
        // name: Sauro is expected on the client route and not on the seller one, Carlos the
        // reverse, and Souza on both.
        QTest::addColumn<QString>("rota");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("oferecido");
        for (const QString &base : {QStringLiteral("/vendas"), QStringLiteral("/vendas-orcamentos"),
                                    QStringLiteral("/vendas-pedidos")}) {
            const QString clientes = base + QStringLiteral("/opcoes-clientes");
            const QString vendedores = base + QStringLiteral("/opcoes-vendedores");
            QTest::addRow("%s client only, as client", qPrintable(base)) << clientes << u"Sauro"_s << true;
            QTest::addRow("%s client only, as seller", qPrintable(base)) << vendedores << u"Sauro"_s << false;
            QTest::addRow("%s employee, as seller", qPrintable(base)) << vendedores << u"Carlos"_s << true;
            QTest::addRow("%s employee, as client", qPrintable(base)) << clientes << u"Carlos"_s << false;
            QTest::addRow("%s both roles, as client", qPrintable(base)) << clientes << u"Souza"_s << true;
            QTest::addRow("%s both roles, as seller", qPrintable(base)) << vendedores << u"Souza"_s << true;
        }
    }
    void opcoesDosDocumentosDeVenda()
    {
        QFETCH(QString, rota);
        QFETCH(QString, nome);
        QFETCH(bool, oferecido);
        TPessoaFontePesquisa fonte(HTTP(), Contexto(), rota, true);
        const TPaginaPesquisa pagina = fonte.Pesquisar(1, 50, nome);
        // The name must match exactly one person of the role, or none. A second match in the
        // simulator's data would break the row.
        QCOMPARE(pagina.Itens.size(), oferecido ? 1 : 0);
        // An empty page has no first item, so reading back by id is limited to the rows that
        // expect one.
        if (oferecido) {
            TItemPesquisa item;
            QVERIFY(fonte.ObterPorId(pagina.Itens.first().Id, item));
            QVERIFY(item.Descricao.contains(nome));
        }
    }

    void lugaresECep()
    {
        TPaisFontePesquisa paises(HTTP(), Contexto());
        TEstadoFontePesquisa estados(HTTP(), Contexto());
        TCidadeFontePesquisa cidades(HTTP(), Contexto());
        TItemPesquisa item;
        // The same item is reused by the lookups below, so its description is compared right after
        // the lookup that filled it.
        QVERIFY(paises.ObterPorCodigo(QStringLiteral("01058"), item));
        QCOMPARE(item.Descricao, QStringLiteral("Brasil"));
        QVERIFY(!paises.ObterPorCodigo(QStringLiteral("5860"), item)); // inactive
        // The state code matches regardless of case: "sp" finds São Paulo.
        QVERIFY(estados.ObterPorCodigo(QStringLiteral("sp"), item));
        QCOMPARE(item.Descricao, QStringLiteral("São Paulo"));
        QVERIFY(!estados.ObterPorId(999999, item));

        TCEPAcessoRemoto cep(HTTP(), Contexto());
        // The postal code answers with a city id, which the city search must be able to resolve.
        const TCEPConsulta consulta = cep.Consultar(QStringLiteral("01310100"));
        QCOMPARE(consulta.SiglaEstado, QStringLiteral("SP"));
        QVERIFY(consulta.IdCidade > 0);
        QVERIFY(cidades.ObterPorId(consulta.IdCidade, item));
        QCOMPARE(item.Descricao, QStringLiteral("São Paulo"));
        // A known code whose city cannot be used returns normally with id 0, unlike the unknown
        // code below, which raises an error.
        QCOMPARE(cep.Consultar(QStringLiteral("86010000")).IdCidade, 0); // its city is inactive
        try {
            cep.Consultar(QStringLiteral("99999999"));
            QFAIL("CEP desconhecido encontrado");
        } catch (const EHTTPErro &e) {
            QCOMPARE(e.CodigoErro(), QStringLiteral("CEP_NAO_ENCONTRADO"));
        }

        // The new city borrows the state of the city found above, so no state id is written into
        // the test. A CodigoIBGE of 0 is accepted, and after Excluir the id can no longer be
        // found.
        TCidadeAcessoRemoto api(HTTP(), Contexto());
        const TCidade nova =
            api.Criar({api.Obter(consulta.IdCidade).IdEstado, 0, QStringLiteral("Nova Cidade"), true, 0});
        QCOMPARE(nova.CodigoIBGE, 0);
        QCOMPARE(api.ListarCadastro(1, 200, QStringLiteral("nova"), csTodas).Cidades.size(), 1);
        api.Excluir(nova.Id);
        QVERIFY(!cidades.ObterPorId(nova.Id, item));
    }

    // A profile built from the permission list, granted to a new user who then logs in with it.
    void usuariosEPerfis()
    {
        TPerfilAcessoAcessoRemoto perfis(HTTP(), Contexto());
        const QList<TPerfilAcessoPermissao> permissoes = perfis.ListarOpcoesPermissao();
        // The id is looked up by code because ids belong to the simulator's data. It stays 0 if
        // the code is not listed, and the check after the loop stops the test there.
        int idConsultaCliente = 0;
        for (const TPerfilAcessoPermissao &permissao : permissoes)
            if (permissao.Codigo == QStringLiteral("CLIENTE.CONSULTAR"))
                idConsultaCliente = permissao.Id;
        QVERIFY(idConsultaCliente > 0);
        const TPerfilAcesso perfil = perfis.Criar(
            {QStringLiteral("Atendimento"), QStringLiteral("Só clientes"), true, 0, {idConsultaCliente}});
        QCOMPARE(perfil.Permissoes.size(), 1);

        TUsuarioAcessoRemoto usuarios(HTTP(), Contexto());
        const TUsuarioOpcoesAcesso opcoes = usuarios.ListarOpcoesAcesso();
        // These checks guard the first() calls below, which need a list that is not empty.
        QVERIFY(!opcoes.Empresas.isEmpty());
        QVERIFY(!opcoes.Empresas.first().Canais.isEmpty());
        TUsuarioGravacao dados;
        dados.Login = QStringLiteral("atendente");
        dados.NomeExibicao = QStringLiteral("Atendente");
        dados.SenhaInicial = QStringLiteral("atende123");
        dados.Ativo = true;
        TUsuarioVinculoEmpresa vinculo;
        vinculo.IdEmpresa = opcoes.Empresas.first().IdEmpresa;
        // With access to all units, no unit is listed in the link, yet one can be selected after
        // login.
        vinculo.AcessoTodasUnidades = true;
        vinculo.EmpresaPadrao = true;
        vinculo.Ativo = true;
        vinculo.Perfis = {TUsuarioVinculoPerfil{perfil.Id, true, 0}};
        dados.Empresas = {vinculo};
        const TUsuario criado = usuarios.Criar(dados);
        QCOMPARE(usuarios.Obter(criado.Id).Empresas.at(0).Perfis.at(0).IdPerfil, perfil.Id);
        QVERIFY(usuarios.Listar(1, 20, QStringLiteral("atend")).Usuarios.size() == 1);

        // This replaces the admin login on the session that perfis and usuarios also use, so the
        // admin calls must all come before it.
        FSessao->Autenticar(QStringLiteral("atendente"), QStringLiteral("atende123"),
                            QStringLiteral("PC-TESTE"));
        const TSelecaoEmpresaUnidadeOpcoes contextos = FSessao->ListarAcessoEContextos();
        // The permissions are compared after a company and unit are chosen. They must equal the
        // profile's single permission, with nothing left over from admin.
        FSessao->SelecionarContextoAcesso(contextos.Empresas.first(),
                                          contextos.Empresas.first().Units.first());
        QCOMPARE(FSessao->Permissoes(), QStringList{QStringLiteral("CLIENTE.CONSULTAR")});
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_pessoas_simulador, TTestePessoasSimulador)

} // namespace tst_pessoas_simulador

#include "tst_pessoas_simulador.moc"
