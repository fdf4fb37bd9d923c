/*
 * Exercises a simulated ERP API from the outside, through the desktop client's own HTTP, session
 * and register classes, and also runs the simulator as a separate program. Each test starts with a
 * new simulator on a free port and a new session, both reading one clock that the test moves by
 * hand, so ids, versions and expiry times begin from a known state. A test usually signs in,
 * chooses a company and unit, sends requests through that session and compares status, error code,
 * message and stored records with the demo data. Free helpers build the request bodies and shrink
 * answers to short texts that one comparison can judge. Order matters: login comes first, then the
 * context, because business routes answer 403 without it.
 */
#include "catalog/canal_venda_acesso_remoto.h"
#include "catalog/categoria_produto_acesso_remoto.h"
#include "catalog/forma_pagamento_acesso_remoto.h"
#include "catalog/instituicao_financeira_acesso_remoto.h"
#include "catalog/produto_acesso_remoto.h"
#include "catalog/produto_atributo_acesso_remoto.h"
#include "catalog/produto_variacoes_form.h"
#include "catalog/tabela_preco_acesso_remoto.h"
#include "catalog/unidade_medida_acesso_remoto.h"
#include "framework/domain/instante_utc.h"
#include "framework/http/http.h"
#include "framework/session/autenticacao_acesso_remoto.h"
#include "framework/session/sessao.h"
#include "purchasing-stock/compra_pedido_acesso_remoto.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/programa_testes.h"
#include "tools/api-simulator/rotas_estoque.h"
#include "tools/api-simulator/rotas_simulador.h"
#include "tools/api-simulator/rotas_vendas.h"
#include "tools/api-simulator/simulador_api.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>

namespace tst_api_simulador {

namespace {

// Both clocks start here on each test. The demo data is dated earlier (its reference instant is
// 2026-12-10 11:30 UTC), so a demo record's dates lie in the past when a test begins, which the
// divergence tests check.
const QDateTime GInicio(QDate(2026, 12, 12), QTime(10, 0), Qt::UTC);
// Accepts the lower-case text of a version 4 UUID: the third group starts with 4 and the fourth
// with 8, 9, a or b. The \A and \z anchors make the match cover the whole text, so even a trailing
// line break is refused.
const QRegularExpression
    GUUID(QStringLiteral("\\A[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\z"));

// The entities of the ERP menu: each entry's permission code is "<ENTIDADE>.CONSULTAR".
const QStringList GEntidadesMenu =
    QStringLiteral("CLIENTE FORNECEDOR COLABORADOR FUNCAO_OPERACIONAL TIPO_CONTATO PAIS ESTADO CIDADE "
                   "TIPO_ENDERECO PRODUTO TABELA_PRECO MARCA_PRODUTO CATEGORIA_PRODUTO PRODUTO_ATRIBUTO "
                   "UNIDADE_MEDIDA INSTITUICAO_FINANCEIRA FORMA_PAGAMENTO CONDICAO_PAGAMENTO "
                   "MOTIVO_ESTORNO_FINANCEIRO ESTOQUE_INICIAL AJUSTE_ESTOQUE PRODUTO_LOTE LOCAL_ESTOQUE "
                   "TIPO_LOCAL_ESTOQUE COMPRA_PEDIDO COMPRA_ENTRADA COMPRA_DIVERGENCIA VENDA VENDA_ORCAMENTO "
                   "VENDA_PEDIDO VENDA_RETIRADA VENDA_ESTORNO CANAL_VENDA MOTIVO_ESTORNO_VENDA "
                   "MOTIVO_ENCERRAMENTO_PEDIDO_VENDA MOTIVO_BONIFICACAO_VENDA CONFIGURACAO_COMPRA "
                   "CONFIGURACAO_VENDA PERFIL_ACESSO USUARIO")
        .split(QLatin1Char(' '));

// Turns an expected refusal into a value the test can examine. An empty result means the call
// succeeded, so callers verify the result before they dereference it. Exceptions of other types
// pass through and fail the test.
template<typename F>
std::optional<EHTTPErro> ErroHTTP(F &&AChamada)
{
    try {
        AChamada();
    } catch (const EHTTPErro &erro) {
        return erro;
    }
    return std::nullopt;
}

// What an unexpected answer says once the client has read it.
std::optional<EHTTPErro> ErroDaResposta(const THTTPResposta &AResposta)
{
    // Reuses the client's own error reader, so a test sees the code and the message as a screen
    // would receive them. If that reader does not throw for the answer, the result is empty.
    return ErroHTTP([&AResposta] { THTTP::GerarErroDaResposta(AResposta); });
}

// Fills in just the id, which is enough to ask for a context. Tests can therefore name companies
// that the context listing would not offer, such as 9 in contextoRecusado.
TSelecaoEmpresaUnidadeOpcaoEmpresa Empresa(int AId)
{
    TSelecaoEmpresaUnidadeOpcaoEmpresa empresa;
    empresa.Id = AId;
    return empresa;
}

// Counterpart of Empresa for units. It makes it possible to pair a company with a unit of another
// one, for example 1 with 201, a pair that the listing would not produce.
TSelecaoEmpresaUnidadeOpcaoUnidade Unidade(int AId)
{
    TSelecaoEmpresaUnidadeOpcaoUnidade unidade;
    unidade.Id = AId;
    return unidade;
}

// A stand-in for a business area: what every area's handlers do before touching their data.
struct TChamadasAreaTeste
{
    // Counts the calls that got past both checks. It lives in the simulator's state, not in the
    // test, so it starts from zero with each new simulator.
    int Quantidade = 0;
};

void RegistrarAreaTeste(TRotasSimulador &ARotas)
{
    // Builds one handler per permission code. The handler keeps the bare pointer, which stays
    // valid because the codes passed below are string literals and live as long as the program.
    const auto Responder = [](const char *ACodigo) {
        return [ACodigo](TEstadoSimulador &AEstado, const httplib::Request &APedido,
                         httplib::Response &AResposta) {
            // The context is checked before the permission, so a user without a chosen context
            // gets the context error even where the permission is missing too.
            const TSessaoSimulada &sessao = ExigirContexto(AEstado, APedido);
            ExigirPermissao(AEstado, sessao, ACodigo);
            // Reached by accepted calls alone: areasExigemContextoEPermissao sends three refused
            // requests and two accepted ones and expects to find 2 here.
            ++AEstado.Area<TChamadasAreaTeste>().Quantidade;
            ResponderJSON(AResposta, {{"id_empresa", sessao.IdEmpresa}});
        };
    };
    ARotas.Get("/teste/clientes", Responder("CLIENTE.CONSULTAR"));
    ARotas.Post("/teste/clientes", Responder("CLIENTE.CRIAR"));
}

// A simple register as the client sees it, with the demo records each company starts with.
struct TCadastroSimplesTeste
{
    // Path of the register and also its key: data rows carry just this text, and CadastroSimples
    // finds the rest of the description by it.
    QString Rota;
    // Starts with "id_", which CampoUuid relies on when it cuts three characters.
    QString CampoId;
    // Not unique across registers: the two reversal-reason registers both use
    // "descricao_motivo_estorno", and a test checks that their descriptions do not collide.
    QString CampoDescricao;
    QString CampoPadrao; // empty: no default record
    // Prefix of the permission codes. With the action appended it gives, for example,
    // "TIPO_CONTATO.CRIAR", which the refusal message must quote.
    QString Entidade;
    QStringList Demonstracao; // in the order the list comes: the default first, then alphabetical (accents
                              // and case aside)
    QString Inativo;
    // Description of the record flagged as default, empty in the registers that have no such flag.
    // It is also the first entry of Demonstracao where it is present.
    QString Padrao;
    QString Pesquisa;        // as a person might type it
    QStringList Encontrados; // what it finds among active and inactive records

    // Replaces the "id_" prefix: "id_tipo_contato" loses its first three characters and becomes
    // "uuid_tipo_contato".
    QString CampoUuid() const { return QStringLiteral("uuid_") + CampoId.mid(3); }
    // Decides whether the default member is sent, expected and checked. For a register without it,
    // the member must be absent from the answers, not merely false.
    bool PossuiPadrao() const { return !CampoPadrao.isEmpty(); }
};

// The list is built on first use and then lives until the program ends, so the references handed
// out by CadastroSimples stay valid throughout a test.
const QList<TCadastroSimplesTeste> &CadastrosSimples()
{
    // The entries are filled by position, so their values must follow the order of the members
    // above. A member inserted in the middle would shift the texts after it without a compile
    // error, as most of them have the same type.
    static const QList<TCadastroSimplesTeste> cadastros = {
        {QStringLiteral("/tipos-endereco"),
         QStringLiteral("id_tipo_endereco"),
         QStringLiteral("descricao_tipo_endereco"),
         QStringLiteral("tipo_endereco_padrao"),
         QStringLiteral("TIPO_ENDERECO"),
         {QStringLiteral("Residencial"), QStringLiteral("Cobrança"), QStringLiteral("Comercial"),
          QStringLiteral("Entrega")},
         QStringLiteral("Cobrança"),
         QStringLiteral("Residencial"),
         QStringLiteral("COBRANCA"),
         {QStringLiteral("Cobrança")}},
        {QStringLiteral("/tipos-contato"),
         QStringLiteral("id_tipo_contato"),
         QStringLiteral("descricao_tipo_contato"),
         QStringLiteral("tipo_contato_padrao"),
         QStringLiteral("TIPO_CONTATO"),
         {QStringLiteral("Telefone"), QStringLiteral("Celular"), QStringLiteral("E-mail"),
          QStringLiteral("Fax"), QStringLiteral("WhatsApp")},
         QStringLiteral("Fax"),
         QStringLiteral("Telefone"),
         QStringLiteral(" A "),
         {QStringLiteral("Celular"), QStringLiteral("E-mail"), QStringLiteral("Fax"),
          QStringLiteral("WhatsApp")}},
        {QStringLiteral("/motivos-bonificacao-venda"),
         QStringLiteral("id_motivo_bonificacao_venda"),
         QStringLiteral("descricao_motivo_bonificacao_venda"),
         QString(),
         QStringLiteral("MOTIVO_BONIFICACAO_VENDA"),
         {QStringLiteral("Acordo com o fornecedor"), QStringLiteral("Brinde ao cliente"),
          QStringLiteral("Campanha de Natal"), QStringLiteral("Degustação na loja"),
          QStringLiteral("Reposição de mercadoria avariada")},
         QStringLiteral("Campanha de Natal"),
         QString(),
         QStringLiteral("degustacao"),
         {QStringLiteral("Degustação na loja")}},
        {QStringLiteral("/motivos-encerramento-pedido-venda"),
         QStringLiteral("id_motivo_encerramento_pedido_venda"),
         QStringLiteral("descricao_motivo_encerramento_pedido_venda"),
         QString(),
         QStringLiteral("MOTIVO_ENCERRAMENTO_PEDIDO_VENDA"),
         {QStringLiteral("Cliente desistiu da compra"), QStringLiteral("Crédito não aprovado"),
          QStringLiteral("Pedido em duplicidade"), QStringLiteral("Prazo de entrega não atendido"),
          QStringLiteral("Produto sem estoque")},
         QStringLiteral("Crédito não aprovado"),
         QString(),
         QStringLiteral("NÃO"),
         {QStringLiteral("Crédito não aprovado"), QStringLiteral("Prazo de entrega não atendido")}},
        {QStringLiteral("/funcoes-operacionais"),
         QStringLiteral("id_funcao_operacional"),
         QStringLiteral("descricao_funcao_operacional"),
         QString(),
         QStringLiteral("FUNCAO_OPERACIONAL"),
         {QStringLiteral("Conferente"), QStringLiteral("Empacotador"), QStringLiteral("Entregador"),
          QStringLiteral("Operador de caixa"), QStringLiteral("Repositor"), QStringLiteral("Vendedor")},
         QStringLiteral("Empacotador"),
         QString(),
         QStringLiteral("dor"),
         {QStringLiteral("Empacotador"), QStringLiteral("Entregador"), QStringLiteral("Operador de caixa"),
          QStringLiteral("Vendedor")}},
        {QStringLiteral("/marcas-produto"),
         QStringLiteral("id_marca_produto"),
         QStringLiteral("descricao_marca_produto"),
         QString(),
         QStringLiteral("MARCA_PRODUTO"),
         {QStringLiteral("Genérica"), QStringLiteral("Kolynos"), QStringLiteral("Nestlé"),
          QStringLiteral("Tramontina"), QStringLiteral("Ypê")},
         QStringLiteral("Kolynos"),
         QString(),
         QStringLiteral("YPE"),
         {QStringLiteral("Ypê")}},
        {QStringLiteral("/motivos-estorno-venda"),
         QStringLiteral("id_motivo_estorno_venda"),
         QStringLiteral("descricao_motivo_estorno"),
         QString(),
         QStringLiteral("MOTIVO_ESTORNO_VENDA"),
         {QStringLiteral("Desistência do cliente"), QStringLiteral("Erro de registro no caixa"),
          QStringLiteral("Preço diferente do anunciado"), QStringLiteral("Produto com defeito"),
          QStringLiteral("Troca por outro produto")},
         QStringLiteral("Preço diferente do anunciado"),
         QString(),
         QStringLiteral("preco"),
         {QStringLiteral("Preço diferente do anunciado")}},
        {QStringLiteral("/motivos-estorno-financeiro"),
         QStringLiteral("id_motivo_estorno_financeiro"),
         QStringLiteral("descricao_motivo_estorno"),
         QString(),
         QStringLiteral("MOTIVO_ESTORNO_FINANCEIRO"),
         {QStringLiteral("Boleto cancelado"), QStringLiteral("Cheque devolvido"),
          QStringLiteral("Contestação no cartão"), QStringLiteral("Lançamento indevido"),
          QStringLiteral("Pagamento em duplicidade")},
         QStringLiteral("Boleto cancelado"),
         QString(),
         QStringLiteral("cartao"),
         {QStringLiteral("Contestação no cartão")}},
        {QStringLiteral("/tipos-local-estoque"),
         QStringLiteral("id_tipo_local_estoque"),
         QStringLiteral("descricao_tipo_local_estoque"),
         QString(),
         QStringLiteral("TIPO_LOCAL_ESTOQUE"),
         {QStringLiteral("Avarias"), QStringLiteral("Depósito"), QStringLiteral("Loja"),
          QStringLiteral("Quarentena")},
         QStringLiteral("Quarentena"),
         QString(),
         QStringLiteral("DEPOSITO"),
         {QStringLiteral("Depósito")}},
    };
    return cadastros;
}

// Finds a register by its path with a linear search. The result refers into the static list, so
// callers keep it by reference.
const TCadastroSimplesTeste &CadastroSimples(const QString &ARota)
{
    for (const TCadastroSimplesTeste &cadastro : CadastrosSimples())
        if (cadastro.Rota == ARota)
            return cadastro;
    // A mistyped path in a data row stops the program here, naming the path, instead of letting
    // the test compare against an empty description. qFatal does not return, which is why no value
    // follows.
    qFatal("Cadastro desconhecido: %s", qPrintable(ARota));
}

// One row per register, or only those with a default record.
void LinhasCadastrosSimples(bool ASomenteComPadrao = false)
{
    // The column name must match the QFETCH in each test that uses these rows. The row carries the
    // path and not the whole record, so no metatype is needed for the structure.
    QTest::addColumn<QString>("rota");
    for (const TCadastroSimplesTeste &cadastro : CadastrosSimples())
        if (!ASomenteComPadrao || cadastro.PossuiPadrao())
            QTest::newRow(qPrintable(cadastro.Rota)) << cadastro.Rota;
}

// The body the client writes: description, "ativo", the default member where there is one, and "versao"
// only for a record already read.
QString GravacaoSimples(const TCadastroSimplesTeste &ACadastro, const QString &ADescricao, bool AAtivo,
                        bool APadrao, qint64 AVersao = 0)
{
    QJsonObject objeto;
    objeto.insert(ACadastro.CampoDescricao, ADescricao);
    objeto.insert(QStringLiteral("ativo"), AAtivo);
    // Registers without a default record must not receive the member, so APadrao is ignored for
    // them.
    if (ACadastro.PossuiPadrao())
        objeto.insert(ACadastro.CampoPadrao, APadrao);
    // Zero stands for "not read yet" and leaves the member out. A creation relies on this, and so
    // does the test that updates without a version and expects a 400.
    if (AVersao > 0)
        objeto.insert(QStringLiteral("versao"), AVersao);
    return QString::fromUtf8(QJsonDocument(objeto).toJson(QJsonDocument::Compact));
}

// The same record written back with other values, as the page saves a record it has shown.
QString RegravacaoSimples(const TCadastroSimplesTeste &ACadastro, const QJsonObject &ARegistro,
                          const QString &ADescricao, bool AAtivo, bool APadrao)
{
    // Takes the version from the record as it was read, not from the server's present state.
    // Passing an older copy of the record is thus how a test produces a stale update.
    return GravacaoSimples(ACadastro, ADescricao, AAtivo, APadrao,
                           ARegistro.value(QStringLiteral("versao")).toInteger());
}

// Folds an answer into one text, so a single comparison covers both parts: "204" for a success,
// "409 DESCRICAO_DUPLICADA" for a refusal. A failed comparison then shows the code that came
// instead.
QString StatusECodigo(const THTTPResposta &AResposta)
{
    // Below 400 there is no error body to read, so just the number is given.
    if (AResposta.CodigoStatus() < 400)
        return QString::number(AResposta.CodigoStatus());
    // Should the client find no error in the answer, the code part stays empty and the text ends
    // with the blank, which matches none of the expected texts.
    const auto erro = ErroDaResposta(AResposta);
    return QString::number(AResposta.CodigoStatus()) + QLatin1Char(' ') +
           (erro ? erro->CodigoErro() : QString());
}

// Reads the message straight from the body. The client's exception appends a support code with the
// request id to it, which changes on each answer and would spoil an exact comparison. A body that
// is not a JSON object gives an empty text.
QString MensagemErro(const THTTPResposta &AResposta)
{
    return QJsonDocument::fromJson(AResposta.CorpoBruto())
        .object()
        .value(QStringLiteral("mensagem"))
        .toString();
}

// Does not look at the status. A refusal gives the error object and an unreadable body gives an
// empty one, so callers check the status separately where it matters.
QJsonObject ObjetoDe(const THTTPResposta &AResposta)
{
    return QJsonDocument::fromJson(AResposta.CorpoBruto()).object();
}

// Reads the "dados" list of an answer that must be 200. A refusal is recorded as a test failure
// here, with the body as its description, and gives an empty list so the caller can go on.
QJsonArray DadosDe(const THTTPResposta &AResposta)
{
    // Calls the function behind QVERIFY, because the macro would issue a return without a value
    // and this function must return an array.
    if (!QTest::qVerify(AResposta.CodigoStatus() == 200, "CodigoStatus() == 200",
                        qPrintable(AResposta.ConteudoComoTexto()), __FILE__, __LINE__))
        return {};
    return ObjetoDe(AResposta).value(QStringLiteral("dados")).toArray();
}

// Keeps the order of the answer, since the tests compare the server's sorting too. A row without
// the member appears as an empty text instead of being skipped.
QStringList DescricoesDe(const TCadastroSimplesTeste &ACadastro, const QJsonArray &ADados)
{
    QStringList descricoes;
    for (const QJsonValue &registro : ADados)
        descricoes.append(registro.toObject().value(ACadastro.CampoDescricao).toString());
    return descricoes;
}

// Matches the exact text, including case and accents. With no match the result is an empty object,
// whose id then reads as 0.
QJsonObject RegistroPorDescricao(const TCadastroSimplesTeste &ACadastro, const QJsonArray &ADados,
                                 const QString &ADescricao)
{
    for (const QJsonValue &registro : ADados)
        if (registro.toObject().value(ACadastro.CampoDescricao).toString() == ADescricao)
            return registro.toObject();
    return {};
}

// Gives 0 when the record is empty or lacks the member. Stored records are expected to have ids
// above zero, so 0 works as "not found".
int IdDe(const TCadastroSimplesTeste &ACadastro, const QJsonObject &ARegistro)
{
    return ARegistro.value(ACadastro.CampoId).toInt();
}

// Returns a list and not a single name, so that two records flagged at once, or none, show up as a
// difference in the comparison.
QStringList Padroes(const TCadastroSimplesTeste &ACadastro, const QJsonArray &ADados)
{
    QStringList padroes;
    for (const QJsonValue &registro : ADados)
        if (registro.toObject().value(ACadastro.CampoPadrao).toBool())
            padroes.append(registro.toObject().value(ACadastro.CampoDescricao).toString());
    return padroes;
}

// The two stock document families, seen through their members; the line is three boxes of the demo's coffee
// (12 units each) in two lots of 18, taken out by the adjustment and brought in by the initial stock.
struct TFamiliaEstoqueTeste
{
    // Base path of the family. The option lists and the actions on a document hang from it, for
    // example "/ajustes-estoque/opcoes-locais".
    QString Rota;
    // Member holding the 64-bit document id. As in the simple registers, replacing its "id_"
    // prefix gives the name of the UUID member.
    QString CampoId;
    QString CampoNumero;
    // The one free text of the document. The families name it differently, and for adjustments a
    // blank text is refused with CAMPO_OBRIGATORIO.
    QString CampoTexto;
    // Number of boxes with its sign: -3 takes stock out, 3 brings it in. The lots stay positive in
    // both cases, 18 + 18 = 36 base units for 3 x 12.
    QString Quantidade;
    // Cost of one box. Kept as a JSON value because the adjustment has to send an explicit null,
    // which a text could not express.
    QJsonValue Custo;
    QString Entidade;
};

// The order is fixed: tests take index 0 as the adjustment and index 1 as the initial stock, and
// the data rows carry those numbers.
const QList<TFamiliaEstoqueTeste> GFamiliasEstoque = {
    {QStringLiteral("/ajustes-estoque"), QStringLiteral("id_ajuste_estoque"),
     QStringLiteral("numero_ajuste_estoque"), QStringLiteral("justificativa"), QStringLiteral("-3"),
     QJsonValue::Null, QStringLiteral("AJUSTE_ESTOQUE")},
    {QStringLiteral("/estoques-iniciais"), QStringLiteral("id_estoque_inicial"),
     QStringLiteral("numero_estoque_inicial"), QStringLiteral("observacao"), QStringLiteral("3"),
     QStringLiteral("96.5"), QStringLiteral("ESTOQUE_INICIAL")},
};

// The quantity is in base units and travels as decimal text. The expiry is a JSON value so that a
// test can send null, a month such as "2027-05" or a full day.
QJsonObject LoteTeste(const QString &ACodigo, const QString &AQuantidade, const QJsonValue &AValidade)
{
    return QJsonObject{{QStringLiteral("codigo_lote"), ACodigo},
                       {QStringLiteral("valido_ate"), AValidade},
                       {QStringLiteral("quantidade_base"), AQuantidade}};
}

// Sends empty arrays for lots and serial numbers when none are given, so that the two members are
// present in each line.
QJsonObject LinhaEstoqueTeste(int AIdApresentacao, const QString &AQuantidade, const QJsonValue &ACusto,
                              const QJsonArray &ALotes = {}, const QJsonArray &ASeries = {})
{
    return QJsonObject{{QStringLiteral("id_produto_apresentacao"), AIdApresentacao},
                       {QStringLiteral("quantidade_apresentacao"), AQuantidade},
                       {QStringLiteral("custo_apresentacao"), ACusto},
                       {QStringLiteral("lotes"), ALotes},
                       {QStringLiteral("series"), ASeries}};
}

// Builds the body for both families, with the family's own name for the text member. The instant
// is fixed and carries milliseconds; the server is expected to answer it as
// "2026-12-10T11:30:00Z", without them.
QString CorpoEstoqueTeste(const TFamiliaEstoqueTeste &AFamilia, int AIdLocal, const QString &ATexto,
                          const QJsonArray &AItens, qint64 AVersao = 0)
{
    QJsonObject corpo{{QStringLiteral("id_local_estoque"), AIdLocal},
                      {QStringLiteral("ocorrido_em_utc"), QStringLiteral("2026-12-10T11:30:00.000Z")},
                      {AFamilia.CampoTexto, ATexto},
                      {QStringLiteral("itens"), AItens}};
    // A new document has no version to quote, so the member goes out just for updates.
    if (AVersao > 0)
        corpo.insert(QStringLiteral("versao"), AVersao);
    return QString::fromUtf8(QJsonDocument(corpo).toJson(QJsonDocument::Compact));
}

// A goods receipt of one presentation: the received quantities at ALocal, and one invoice whose lines charge
// a quantity at 4.10 each, linked for that quantity to a received line (its sequence; 0: to none).
QString EntradaDivergenteTeste(int AFornecedor, int ALocal, int AApresentacao, const QStringList &ARecebidas,
                               const QList<std::pair<QString, int>> &ACobradas)
{
    // Received lines are numbered by their position from 1, and the invoice lines below refer to
    // them by that number.
    QJsonArray itens;
    for (const QString &quantidade : ARecebidas)
        itens.append(QJsonObject{{QStringLiteral("id_compra_pedido_item"), QJsonValue::Null},
                                 {QStringLiteral("id_local_estoque"), ALocal},
                                 {QStringLiteral("id_produto_apresentacao"), AApresentacao},
                                 {QStringLiteral("quantidade_apresentacao"), quantidade},
                                 {QStringLiteral("observacao"), QString()},
                                 {QStringLiteral("lotes"), QJsonArray()},
                                 {QStringLiteral("series"), QJsonArray()}});
    QJsonArray linhas;
    // Each charged pair is quantity and sequence. Receiving 8 and 12.5 while charging 10 against
    // each line gives a shortage of 2 (8.20 at 4.10 each) and a surplus of 2.5 (10.25).
    for (const auto &[quantidade, sequencia] : ACobradas) {
        QJsonObject linha{{QStringLiteral("id_produto_apresentacao"), AApresentacao},
                          {QStringLiteral("quantidade_documento"), quantidade},
                          {QStringLiteral("preco_unitario"), QStringLiteral("4.1000")},
                          {QStringLiteral("bonificacao"), false},
                          {QStringLiteral("tributos"), QJsonArray()}};
        // These texts have no bearing on the quantities under test but are sent empty, so the body
        // has its full set of members.
        for (const char *texto : {"codigo_fornecedor", "descricao_fornecedor", "gtin", "unidade_fornecedor",
                                  "cfop", "observacao"})
            linha.insert(QLatin1String(texto), QString());
        for (const char *valor : {"valor_desconto", "valor_frete", "valor_seguro", "valor_outras_despesas"})
            linha.insert(QLatin1String(valor), QStringLiteral("0.00"));
        // With sequence 0 the member is left out altogether, which is different from sending an
        // empty list of links. The linked quantity equals the charged one, so a line is never
        // split between receipts.
        if (sequencia > 0)
            linha.insert(QStringLiteral("vinculos"),
                         QJsonArray{QJsonObject{{QStringLiteral("sequencia_item_entrada"), sequencia},
                                                {QStringLiteral("quantidade_base"), quantidade}}});
        linhas.append(linha);
    }
    // Marked as having no payment and sent without instalments, so the tests need not build due
    // dates that add up to the invoice.
    QJsonObject nota{{QStringLiteral("tipo_documento"), QStringLiteral("INTERNO")},
                     {QStringLiteral("numero_documento"), QStringLiteral("NF-901")},
                     {QStringLiteral("emitido_em_utc"), QStringLiteral("2026-12-11T09:00:00.000Z")},
                     {QStringLiteral("sem_pagamento"), true},
                     {QStringLiteral("observacao"), QString()},
                     {QStringLiteral("itens"), linhas},
                     {QStringLiteral("parcelas"), QJsonArray()}};
    // Header charges are zero like those of the lines, which leaves quantity times 4.10 as the
    // value of a line and keeps the expected divergence values easy to work out.
    for (const char *valor : {"valor_frete", "valor_seguro", "valor_desconto", "valor_outras_despesas"})
        nota.insert(QLatin1String(valor), QStringLiteral("0.00"));
    const QJsonObject entrada{{QStringLiteral("id_fornecedor"), AFornecedor},
                              {QStringLiteral("recebido_em_utc"), QStringLiteral("2026-12-11T10:00:00.000Z")},
                              {QStringLiteral("observacao"), QString()},
                              {QStringLiteral("itens"), itens},
                              {QStringLiteral("documentos"), QJsonArray{nota}}};
    return QString::fromUtf8(QJsonDocument(entrada).toJson(QJsonDocument::Compact));
}

// A divergence in a line a person can read: type, base quantity and unit.
QString RotuloDivergencia(const QJsonValue &ADivergencia)
{
    // Gives texts such as "F 0.500000 KG". The quantity keeps the six decimals of the answer, so
    // the labels used as search keys must be written the same way.
    return ADivergencia[QStringLiteral("tipo_divergencia")].toString() + QLatin1Char(' ') +
           ADivergencia[QStringLiteral("quantidade_base")].toString() + QLatin1Char(' ') +
           ADivergencia[QStringLiteral("sigla_unidade_medida")].toString();
}

// Goes through double because the ids passed here start near 2900000001, above the 2147483647 an
// int can hold. A double represents whole numbers exactly up to 2^53, so nothing is lost. A
// missing member gives 0.
qint64 Id64De(const QJsonValue &AObjeto, const char *ANome)
{
    return qint64(AObjeto[QLatin1String(ANome)].toDouble());
}

// Cents of a money text as the API writes it ("12.30").
qint64 Centavos(const QString &AValor)
{
    // Rounds after multiplying, because a decimal such as 12.30 has no exact binary form and
    // cutting it off could lose a cent. "8.20" gives 820. Comparing cents also makes "0" and
    // "0.00" equal.
    return qRound64(AValor.toDouble() * 100);
}

} // namespace

// Qt Test runs the private slots that return void and take no arguments, with init before and
// cleanup after each data row. Helpers with parameters or results can therefore sit among the
// slots without being run as tests. State kept in the members does not carry over from one row to
// the next, because both objects are rebuilt.
class TTesteAPISimulador final : public QObject
{
    Q_OBJECT

    // One "now" for the client's session and the simulator, moved by the tests.
    std::atomic<qint64> FAgoraMs{0};
    // Declared before the session, so that if both are still alive when the test object dies, the
    // session is destroyed first, in the same order cleanup uses.
    std::unique_ptr<TSimuladorAPI> FSimulador;
    // The single owner of the session. Register clients receive a non-owning pointer to it from
    // Contexto and have to be gone before it is replaced.
    std::unique_ptr<TSessaoGerenciador> FSessao;

    // Reads the shared clock as UTC. The session gets this function as its time source, and tests
    // use it to work out the instants they expect.
    QDateTime Agora() const { return QDateTime::fromMSecsSinceEpoch(FAgoraMs.load(), Qt::UTC); }
    // Moves client and simulator together; no test has to sleep. The factor is widened before the
    // multiplication, so long jumps do not overflow an int.
    void Avancar(int ASegundos) { FAgoraMs += qint64(ASegundos) * 1000; }
    // The port is chosen when the simulator starts, so the address has to be asked from it each
    // time and cannot be a constant.
    QString Origem() const { return QString::fromStdString(FSimulador->Origem()); }
    // A client apart from the session, for tests that handle tokens themselves. It uses the same
    // two timeouts, 2000 and 5000 ms, as the session's configuration.
    std::unique_ptr<THTTP> NovoHTTP() const { return std::make_unique<THTTP>(Origem(), 2000, 5000); }

    // Signs in with a fixed device name. A refusal comes out as EHTTPErro, so tests of bad
    // credentials wrap this call in ErroHTTP.
    void Entrar(const QString &ALogin, const QString &ASenha)
    {
        FSessao->Autenticar(ALogin, ASenha, QStringLiteral("PC-TESTE"));
    }

    // Tests also call this while someone is signed in, to switch to another user or unit in the
    // middle of a scenario.
    void EntrarComContexto(const QString &ALogin, const QString &ASenha, int AIdEmpresa, int AIdUnidade)
    {
        Entrar(ALogin, ASenha);
        FSessao->SelecionarContextoAcesso(Empresa(AIdEmpresa), Unidade(AIdUnidade));
    }

    // GET "/auth/contextos" with this token, straight to the API.
    THTTPResposta ListarComToken(const QString &AToken) const
    {
        // Bypasses the session on purpose: the session would renew an old token before using it,
        // and these tests need to see what the API says about exactly this token.
        return NovoHTTP()->GetAutenticado(QStringLiteral("/auth/contextos"), AToken);
    }

    // A request of the session's user in the chosen context, sent as the client's register classes send it.
    THTTPResposta Pedir(const QByteArray &AMetodo, const QString &ACaminho, const QString &ACorpo = QString())
    {
        // The tests' main road to the API. It throws if the session cannot supply a token, but a
        // refusal by the API comes back as an ordinary answer for the caller to judge.
        THTTP &http = *FSessao->ClienteHTTP();
        // May renew the token when it is about to expire, so tests that move the clock by minutes
        // can go on calling this without signing in again.
        const QString token = FSessao->ObterTokenAcesso();
        const int empresa = FSessao->IdEmpresa();
        const int unidade = FSessao->IdUnidadeOper();
        if (AMetodo == "POST")
            return http.PostComEmpresaUnidadeOp(ACaminho, ACorpo, token, empresa, unidade);
        if (AMetodo == "PUT")
            return http.PutComEmpresaUnidadeOp(ACaminho, ACorpo, token, empresa, unidade);
        if (AMetodo == "DELETE")
            return http.DeleteComEmpresaUnidadeOp(ACaminho, token, empresa, unidade);
        // Whatever is not POST, PUT or DELETE goes out as a GET. The body is dropped for GET and
        // DELETE, so query values have to be part of the path.
        return http.GetComEmpresaUnidadeOp(ACaminho, token, empresa, unidade);
    }

    // --- Supplier divergences, in raw HTTP as the client will speak.

    // What the divergences' tests take from the demo.
    struct TReferenciasDivergencias
    {
        // Id of the location flagged as main in the entries' options; remains 0 if none is
        // flagged.
        int Local = 0;
        int Acucar = 0;   // KG, 3 decimals
        int Sabonete = 0; // UN
        // Kept because one filter test searches by the internal code, which is read from the demo
        // and not written into the test.
        QString CodigoSabonete;
        int SerraVerde = 0; // a supplier the demo's entries leave alone
    };

    // Looks the ids up through the option routes, so the tests do not depend on the numbers the
    // demo happens to use. Needs a session with a chosen context.
    TReferenciasDivergencias ReferenciasDivergencias()
    {
        TReferenciasDivergencias referencias;
        for (const QJsonValue &local :
             DadosDe(Pedir("GET", QStringLiteral("/compras/entradas/opcoes-locais"))))
            if (local[QStringLiteral("principal")].toBool())
                referencias.Local = local[QStringLiteral("id_local_estoque")].toInt();
        // Takes the first row of a search. For an empty list the value is undefined and the ids
        // read from it become 0, which the following requests would show as a refusal.
        const auto primeiro = [this](const QString &ARota) { return DadosDe(Pedir("GET", ARota)).at(0); };
        // The search text has no accents although the product's description does, so this lookup
        // also depends on the accent-blind search.
        const QJsonValue acucar =
            primeiro(QStringLiteral("/compras/entradas/opcoes-produtos?tamanho_pagina=1&pesquisa=acucar"));
        const QJsonValue sabonete =
            primeiro(QStringLiteral("/compras/entradas/opcoes-produtos?tamanho_pagina=1&pesquisa=sabonete"));
        // The first presentation is used as the base one, where one piece or one kilo is one base
        // unit. Charged and received quantities can then be compared directly with the divergence.
        referencias.Acucar =
            acucar[QStringLiteral("apresentacoes")][0][QStringLiteral("id_produto_apresentacao")].toInt();
        referencias.Sabonete =
            sabonete[QStringLiteral("apresentacoes")][0][QStringLiteral("id_produto_apresentacao")].toInt();
        referencias.CodigoSabonete = sabonete[QStringLiteral("codigo_interno")].toString();
        // This route calls the member just "id", unlike the others, which spell out the name of
        // the entity.
        referencias.SerraVerde = primeiro(QStringLiteral(
            "/compras/entradas/opcoes-fornecedores?pagina=1&tamanho_pagina=1&pesquisa=serra%20verde"))
                                     [QStringLiteral("id")]
                                         .toInt();
        return referencias;
    }

    // Stores a pending entry and returns it as answered, with the id and version the next action
    // needs. On failure the test is marked as failed and the result is empty.
    QJsonObject CriarEntradaTeste(const QString &ACorpo)
    {
        const THTTPResposta resposta = Pedir("POST", QStringLiteral("/compras/entradas"), ACorpo);
        if (!QTest::qVerify(resposta.CodigoStatus() == 201, "CodigoStatus() == 201",
                            qPrintable(resposta.ConteudoComoTexto()), __FILE__, __LINE__))
            return {};
        return ObjetoDe(resposta);
    }

    // "finalizar" or "estornar" at the version read; the entry as the action answers it.
    QJsonObject AgirNaEntradaTeste(const QJsonObject &AEntrada, const QString &AAcao)
    {
        // The version comes from the object passed in, so chained actions must hand over the entry
        // returned by the previous one. The reason is sent with both actions, although its text is
        // written for the reversal.
        const QJsonObject corpo{{QStringLiteral("versao"), AEntrada[QStringLiteral("versao")]},
                                {QStringLiteral("motivo"), QStringLiteral("Nota de outro fornecedor")}};
        const THTTPResposta resposta = Pedir(
            "POST",
            QStringLiteral("/compras/entradas/%1/%2").arg(Id64De(AEntrada, "id_compra_entrada")).arg(AAcao),
            QString::fromUtf8(QJsonDocument(corpo).toJson(QJsonDocument::Compact)));
        // As in DadosDe, the function behind QVERIFY is called, because a value has to be
        // returned.
        if (!QTest::qVerify(resposta.CodigoStatus() == 200, "CodigoStatus() == 200",
                            qPrintable(resposta.ConteudoComoTexto()), __FILE__, __LINE__))
            return {};
        return ObjetoDe(resposta);
    }

    // The path already ends with its first parameter, so AFiltro has to start with "&". The status
    // is not checked: a refusal looks like an empty list, and tests interested in it use Pedir
    // directly.
    QJsonArray ListaDivergencias(const QString &AFiltro = QString())
    {
        return ObjetoDe(Pedir("GET", QStringLiteral("/compras/divergencias?pagina=1") + AFiltro))
            .value(QStringLiteral("divergencias"))
            .toArray();
    }

    // Reads one divergence with its settlements. For an id that does not exist the result is the
    // body of the error answer.
    QJsonObject Divergencia(qint64 AId)
    {
        return ObjetoDe(Pedir("GET", QStringLiteral("/compras/divergencias/%1").arg(AId)));
    }

    // Sends a settlement exactly as given. The body is plain text so that tests can also send
    // malformed values and missing members.
    THTTPResposta Resolver(qint64 AId, const QString &ACorpo)
    {
        return Pedir("POST", QStringLiteral("/compras/divergencias/%1/resolver").arg(AId), ACorpo);
    }

    // The demo's divergence of that label (see RotuloDivergencia), or 0.
    qint64 DivergenciaDemonstracao(const QString &ARotulo)
    {
        // Ids given out while a test runs start at 3000000001, so the bound keeps the search to
        // demo records. Without it, a divergence the test created could carry the same label and,
        // as the list is newest first, be taken instead.
        for (const QJsonValue &linha : ListaDivergencias())
            if (RotuloDivergencia(linha) == ARotulo &&
                Id64De(linha, "id_compra_divergencia") < qint64(3000000001))
                return Id64De(linha, "id_compra_divergencia");
        // Callers verify that the id is above zero before using it, so a changed demo quantity
        // fails there and not later with a confusing 404.
        return 0;
    }

    // The demo's entry in situation ASituacao ("P", "F" or "E").
    QJsonObject EntradaDemonstracao(const QString &ASituacao)
    {
        // Asks for up to 200 rows so that entries made by the test do not push the demo's off the
        // page.
        const QJsonArray entradas = DadosDe(Pedir(
            "GET", QStringLiteral("/compras/entradas?pagina=1&tamanho_pagina=200&situacao=") + ASituacao));
        // The same bound as in DivergenciaDemonstracao: below it are the demo's entries, from it
        // on those the test created.
        for (const QJsonValue &entrada : entradas)
            if (Id64De(entrada, "id_compra_entrada") < qint64(3000000001))
                return entrada.toObject();
        return {};
    }

    // Sends both parameters each time, the search even when empty. The text is percent-encoded
    // because the tests search with blanks and accents: " A " travels as "%20A%20".
    THTTPResposta Listar(const TCadastroSimplesTeste &ACadastro, bool ASomenteAtivos,
                         const QString &APesquisa = QString())
    {
        return Pedir("GET", ACadastro.Rota + QStringLiteral("?somente_ativos=") +
                                (ASomenteAtivos ? QStringLiteral("true") : QStringLiteral("false")) +
                                QStringLiteral("&pesquisa=") +
                                QString::fromLatin1(QUrl::toPercentEncoding(APesquisa)));
    }

    // Takes the id as a plain number without checking it, so the 403 and 404 tests can use it for
    // records the user may not or cannot read.
    QString CaminhoRegistro(const TCadastroSimplesTeste &ACadastro, int AId) const
    {
        return ACadastro.Rota + QLatin1Char('/') + QString::number(AId);
    }

    // The session as the catalogue's clients take it; the test owns the session.
    std::shared_ptr<ISessaoContextoAutenticado> Contexto() const
    {
        // Register clients want a shared pointer, while the session has a single owner. The empty
        // deleter makes the pointer a mere loan: releasing it does not destroy the session, and it
        // must not be used after FSessao is reset.
        return std::shared_ptr<ISessaoContextoAutenticado>(FSessao.get(),
                                                           [](ISessaoContextoAutenticado *) {});
    }

    // "status CODIGO" of the API's refusal of AChamada.
    template<class F>
    static QString Recusa(F AChamada)
    {
        // For the typed clients, which throw instead of returning an answer. The text has the same
        // form as that of StatusECodigo.
        try {
            AChamada();
        } catch (const EHTTPErro &E) {
            return QString::number(E.CodigoStatusHTTP()) + QLatin1Char(' ') + E.CodigoErro();
        }
        // A distinct word for success, so that a rule the API failed to apply shows up in the
        // comparison as "aceito" against the expected code.
        return QStringLiteral("aceito");
    }

    // A simulator with the test area and a session pointed at it; ALinhasCadastro as the program's
    // "--linhas-cadastro=".
    void IniciarSimulador(int ALinhasCadastro)
    {
        // The clock goes back to the start before the simulator exists. Both the simulator and the
        // session read it, so a restart within a test also undoes earlier jumps in time.
        FAgoraMs = GInicio.toMSecsSinceEpoch();
        TOpcoesSimulador opcoes;
        opcoes.LinhasCadastro = ALinhasCadastro;
        // Called from the simulator's own threads while the test thread moves the time, which is
        // the reason the counter is atomic.
        opcoes.Relogio = [this] { return TInstanteSimulador(std::chrono::milliseconds(FAgoraMs.load())); };
        FSimulador = std::make_unique<TSimuladorAPI>(opcoes);
        // Added before the server starts listening, so the test routes are in place from the first
        // request.
        FSimulador->RegistrarArea(RegistrarAreaTeste);
        // Port 0 asks the system for a free port, so parallel runs do not clash. The number
        // returned is the port really in use.
        QVERIFY(FSimulador->Iniciar(0) > 0);

        // The address has to be filled in after the start, because the port is unknown before it.
        TConfiguracaoDesktop configuracao;
        configuracao.URLAPI = Origem();
        configuracao.APILocal = true;
        configuracao.TempoLimiteConexaoMs = 2000;
        configuracao.TempoLimiteRespostaMs = 5000;
        // The session decides by this clock when a token needs renewing. With the real clock it
        // would disagree with the simulator as soon as a test called Avancar.
        FSessao = std::make_unique<TSessaoGerenciador>(configuracao, [this] { return Agora(); });
    }

private slots:
    void initTestCase()
    {
        // Done once for the whole run, as the identity belongs to the HTTP class and not to one
        // client. It comes before the first init, so the clients made there already find it set.
        THTTP::ConfigurarIdentidadeAplicacao(TPlataformaIdentidadeAplicacao::Create(
            QStringLiteral("quelvora-erp-desktop"), QStringLiteral("0.2.0"), 3));
    }

    // Zero generated rows means the plain demo data, the state on which nearly every expectation
    // here rests.
    void init() { IniciarSimulador(0); }

    // Also called by linhasCadastroGeradas to take down the simulator that init started before it
    // starts one with other options.
    void cleanup()
    {
        // The session's connection goes first, so the simulator's threads have nothing left to wait for.
        FSessao.reset();
        FSimulador.reset();
    }

    void entrarComUsuariosDemonstracao_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<int>("idUsuario");
        // The login as the server returns it, kept apart from the typed one because the last row
        // types it differently.
        QTest::addColumn<QString>("loginUsuario");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<bool>("primeiroAcesso");

        QTest::newRow("admin") << QStringLiteral("admin") << QStringLiteral("admin123") << 1
                               << QStringLiteral("admin") << QStringLiteral("Administrador do Sistema")
                               << true << false;
        QTest::newRow("operador") << QStringLiteral("operador") << QStringLiteral("operador123") << 2
                                  << QStringLiteral("operador") << QStringLiteral("Operador de Consulta")
                                  << false << false;
        QTest::newRow("novo, primeiro acesso")
            << QStringLiteral("novo") << QStringLiteral("novo1234") << 3 << QStringLiteral("novo")
            << QStringLiteral("Novo Usuário") << false << true;
        // The login is trimmed and compared without regard to case. The password gets no such
        // treatment, as credenciaisInvalidas shows.
        QTest::newRow("login com brancos e em maiúsculas")
            << QStringLiteral(" OPERADOR ") << QStringLiteral("operador123") << 2
            << QStringLiteral("operador") << QStringLiteral("Operador de Consulta") << false << false;
    }

    // Checks what the session holds after a login, before a company is chosen.
    void entrarComUsuariosDemonstracao()
    {
        QFETCH(QString, login);
        QFETCH(QString, senha);
        QFETCH(int, idUsuario);
        QFETCH(QString, loginUsuario);
        QFETCH(QString, nome);
        QFETCH(bool, administrador);
        QFETCH(bool, primeiroAcesso);

        Entrar(login, senha);

        QVERIFY(FSessao->EstaAutenticado());
        QCOMPARE(FSessao->IdUsuario(), idUsuario);
        QCOMPARE(FSessao->LoginUsuario(), loginUsuario);
        QCOMPARE(FSessao->NomeUsuario(), nome);
        QCOMPARE(FSessao->UsuarioEAdministradorSistema(), administrador);
        QCOMPARE(FSessao->PrimeiroAcesso(), primeiroAcesso);
        // The access token lives 300 seconds, counted from the shared clock and not from the
        // computer's.
        QCOMPARE(FSessao->DataHoraExpiracaoTokenAcesso(), GInicio.addSecs(300));
        // The refresh token lives 8 hours, 28800 seconds from the login. Later tests rely on this
        // end staying put while access tokens are renewed.
        QCOMPARE(FSessao->DataHoraExpiracaoTokenRenovacao(), GInicio.addSecs(8 * 3600));
    }

    void credenciaisInvalidas_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("senha");

        QTest::newRow("senha errada") << QStringLiteral("admin") << QStringLiteral("admin124");
        // The right letters in upper case must fail, so the password is compared as typed.
        QTest::newRow("senha em outra caixa") << QStringLiteral("admin") << QStringLiteral("ADMIN123");
        // An unknown login gives the same code and message as a wrong password, so the answer does
        // not tell the two cases apart.
        QTest::newRow("login desconhecido") << QStringLiteral("ninguem") << QStringLiteral("admin123");
        // A password that exists but belongs to someone else, which would pass if the check looked
        // at the passwords alone.
        QTest::newRow("senha de outro usuário") << QStringLiteral("admin") << QStringLiteral("operador123");
    }

    // Every row expects the same refusal, and afterwards the session must still count as signed
    // out.
    void credenciaisInvalidas()
    {
        QFETCH(QString, login);
        QFETCH(QString, senha);

        const auto erro = ErroHTTP([&] { Entrar(login, senha); });

        QVERIFY(erro);
        QCOMPARE(erro->CodigoStatusHTTP(), 401);
        QCOMPARE(erro->CodigoErro(), QStringLiteral("CREDENCIAIS_INVALIDAS"));
        // The id that came with the answer must be a proper UUID, since it is what the user is
        // told to quote.
        QVERIFY(GUUID.match(erro->IdRequisicao()).hasMatch());
        // The client adds the support code on a line of its own, separated by CR and LF. Comparing
        // the whole text checks both the server's message and this composition.
        QCOMPARE(erro->Message(),
                 QStringLiteral("Login ou senha inválidos.\r\nCódigo de suporte: ") + erro->IdRequisicao());
        QVERIFY(!FSessao->EstaAutenticado());
    }

    // Follows a choice of context from the list offered, through the selection, to the list
    // offered again.
    void contextosDoOperador()
    {
        Entrar(QStringLiteral("operador"), QStringLiteral("operador123"));

        TSelecaoEmpresaUnidadeOpcoes opcoes = FSessao->ListarAcessoEContextos();
        // Zero means that no company has been chosen in this session yet.
        QCOMPARE(opcoes.IdEmpresaAtual, 0);
        QCOMPARE(opcoes.IdUnidadeAtual, 0);
        QCOMPARE(opcoes.Empresas.size(), 1);
        const TSelecaoEmpresaUnidadeOpcaoEmpresa empresa = opcoes.Empresas.at(0);
        QCOMPARE(empresa.Id, 1);
        QCOMPARE(empresa.NomeExibicao, QStringLiteral("Mercado Bom Preço"));
        QVERIFY(empresa.RazaoSocial.startsWith(QStringLiteral("Mercado Bom Preço")));
        QVERIFY(empresa.EmpresaPadrao);
        // The order of the units is part of the expectation, since the checks below address them
        // by position.
        QCOMPARE(empresa.Units.size(), 2);
        QCOMPARE(empresa.Units.at(0).Codigo + QStringLiteral(" - ") + empresa.Units.at(0).Nome,
                 QStringLiteral("001 - Matriz"));
        QCOMPARE(empresa.Units.at(0).NomeTipo, QStringLiteral("Loja"));
        QCOMPARE(empresa.Units.at(1).Codigo + QStringLiteral(" - ") + empresa.Units.at(1).Nome,
                 QStringLiteral("002 - Depósito Central"));
        QCOMPARE(empresa.Units.at(1).NomeTipo, QStringLiteral("Depósito"));
        QCOMPARE(FSessao->QuantidadeUnidadesDisponiveis(), 2);

        // Takes the second unit, so that the checks below cannot pass by accident on a first or
        // preselected one.
        FSessao->SelecionarContextoAcesso(empresa, empresa.Units.at(1));
        QCOMPARE(FSessao->IdEmpresa(), 1);
        QCOMPARE(FSessao->IdUnidadeOper(), empresa.Units.at(1).Id);
        QCOMPARE(FSessao->NomeUnidadeOper(), QStringLiteral("Depósito Central"));
        // List comparison covers order and length, so an extra right fails as well. Other tests
        // depend on this set: the operator may create and change adjustments but not delete or
        // finish them, and may just consult initial stock.
        QCOMPARE(FSessao->Permissoes(),
                 (QStringList{
                     QStringLiteral("CLIENTE.CONSULTAR"), QStringLiteral("PRODUTO.CONSULTAR"),
                     QStringLiteral("VENDA.CONSULTAR"), QStringLiteral("USUARIO.CONSULTAR"),
                     QStringLiteral("AJUSTE_ESTOQUE.CONSULTAR"), QStringLiteral("AJUSTE_ESTOQUE.CRIAR"),
                     QStringLiteral("AJUSTE_ESTOQUE.ALTERAR"), QStringLiteral("ESTOQUE_INICIAL.CONSULTAR")}));

        // The choice belongs to the session and is offered back as the current one.
        opcoes = FSessao->ListarAcessoEContextos();
        QCOMPARE(opcoes.IdEmpresaAtual, 1);
        QCOMPARE(opcoes.IdUnidadeAtual, empresa.Units.at(1).Id);
    }

    // The administrator must hold the full set of rights in the second company too, not just in
    // the default one.
    void permissoesDoAdministrador()
    {
        Entrar(QStringLiteral("admin"), QStringLiteral("admin123"));
        const TSelecaoEmpresaUnidadeOpcoes opcoes = FSessao->ListarAcessoEContextos();
        QCOMPARE(opcoes.Empresas.size(), 2);
        QVERIFY(opcoes.Empresas.at(0).EmpresaPadrao);
        QVERIFY(!opcoes.Empresas.at(1).EmpresaPadrao);
        QCOMPARE(opcoes.Empresas.at(1).Units.size(), 1);
        // Counts units across both companies: two in the first and one in the second.
        QCOMPARE(FSessao->QuantidadeUnidadesDisponiveis(), 3);

        FSessao->SelecionarContextoAcesso(opcoes.Empresas.at(1), opcoes.Empresas.at(1).Units.at(0));
        QCOMPARE(FSessao->IdEmpresa(), opcoes.Empresas.at(1).Id);

        const QStringList permissoes = FSessao->Permissoes();
        // A set drops duplicates, so equal sizes prove that no permission code is listed twice.
        QCOMPARE(QSet<QString>(permissoes.begin(), permissoes.end()).size(), permissoes.size());
        // Guards the test's own list: a missing blank between two of the joined literals would
        // merge two names and silently reduce what the loop checks.
        QCOMPARE(GEntidadesMenu.size(), 40);
        for (const QString &entidade : GEntidadesMenu) {
            // 40 entities with 4 actions each make 160 codes, and the failure message names the
            // one that is missing.
            for (const QString &acao : {QStringLiteral(".CONSULTAR"), QStringLiteral(".CRIAR"),
                                        QStringLiteral(".ALTERAR"), QStringLiteral(".EXCLUIR")})
                QVERIFY2(permissoes.contains(entidade + acao), qPrintable(entidade + acao));
        }
        // A right outside the four common actions, which the loop above would not notice.
        QVERIFY(permissoes.contains(QStringLiteral("VENDA_PEDIDO.LIBERAR")));
    }

    void contextoRecusado_data()
    {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<int>("idEmpresa");
        QTest::addColumn<int>("idUnidade");

        // Unit 201 does belong to company 2, so this pair is valid in itself and is refused
        // because the operator has no access to it.
        QTest::newRow("empresa de outros usuários")
            << QStringLiteral("operador") << QStringLiteral("operador123") << 2 << 201;
        // Here the company is allowed and the unit exists, but the two do not belong together.
        QTest::newRow("unidade de outra empresa")
            << QStringLiteral("operador") << QStringLiteral("operador123") << 1 << 201;
        QTest::newRow("unidade inexistente")
            << QStringLiteral("admin") << QStringLiteral("admin123") << 1 << 999;
        QTest::newRow("empresa inexistente")
            << QStringLiteral("admin") << QStringLiteral("admin123") << 9 << 101;
    }

    // Four different causes share one code, so the answer does not reveal whether the company or
    // the unit exists.
    void contextoRecusado()
    {
        QFETCH(QString, login);
        QFETCH(QString, senha);
        QFETCH(int, idEmpresa);
        QFETCH(int, idUnidade);
        Entrar(login, senha);

        const auto erro =
            ErroHTTP([&] { FSessao->SelecionarContextoAcesso(Empresa(idEmpresa), Unidade(idUnidade)); });

        QVERIFY(erro);
        QCOMPARE(erro->CodigoStatusHTTP(), 403);
        QCOMPARE(erro->CodigoErro(), QStringLiteral("CONTEXTO_NAO_PERMITIDO"));
        // The refusal must not leave a half-chosen context in the client, and the line after it
        // checks the same on the server's side.
        QVERIFY(!FSessao->PossuiAcessoEContexto());
        QCOMPARE(FSessao->ListarAcessoEContextos().IdEmpresaAtual, 0);
    }

    // Walks along the token's life: reused while fresh, replaced shortly before its end, and
    // refused by the API once its own time is over.
    void renovacaoPertoDaExpiracao()
    {
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const QString primeiro = FSessao->ObterTokenAcesso();

        Avancar(239); // 61 s left: still fresh
        // Obtaining the token twice must give the same text; a renewal on each call would be a
        // needless request.
        QCOMPARE(FSessao->ObterTokenAcesso(), primeiro);

        Avancar(2); // 59 s left: renewed before use
        const QString renovado = FSessao->ObterTokenAcesso();
        QVERIFY(renovado != primeiro);
        // The new token's 300 seconds count from the renewal at 241 s and not from the login, so
        // it runs until 541 s.
        QCOMPARE(FSessao->DataHoraExpiracaoTokenAcesso(), Agora().addSecs(300));
        // The session's refresh time does not stretch with the refresh.
        QCOMPARE(FSessao->DataHoraExpiracaoTokenRenovacao(), GInicio.addSecs(8 * 3600));
        // The context survives the refresh.
        QCOMPARE(FSessao->ListarAcessoEContextos().IdEmpresaAtual, 1);

        Avancar(60); // past the first token's expiry, well within the renewed one's
        // The clock stands at 301 s, one second past the first token's end. It is sent directly to
        // the API because the session has already replaced it.
        const auto expirado = ErroDaResposta(ListarComToken(primeiro));
        QVERIFY(expirado);
        QCOMPARE(expirado->CodigoStatusHTTP(), 401);
        QCOMPARE(expirado->CodigoErro(), QStringLiteral("TOKEN_EXPIRADO"));
        QCOMPARE(ListarComToken(renovado).CodigoStatus(), 200);
    }

    // Uses the authentication client directly, because the session keeps its refresh tokens to
    // itself and would not present an old one.
    void tokenRenovacaoTrocadoACadaUso()
    {
        const std::unique_ptr<THTTP> http = NovoHTTP();
        TAutenticacaoAcessoRemoto api(http.get());
        const TAutenticacaoResultado entrada =
            api.Login(QStringLiteral("operador"), QStringLiteral("operador123"), QStringLiteral("PC-TESTE"));

        Avancar(100);
        const TAutenticacaoResultado renovada = api.Renovar(entrada.TokenRenovacao);
        QVERIFY(renovada.TokenAcesso != entrada.TokenAcesso);
        QVERIFY(renovada.TokenRenovacao != entrada.TokenRenovacao);
        QCOMPARE(renovada.SegundosParaExpirarAcesso, 300);
        // 28800 - 100 = 28700 seconds. The end of the session is fixed at login, so each renewal
        // reports less time instead of starting over.
        QCOMPARE(renovada.SegundosParaExpirarRenovacao, 8 * 3600 - 100);
        QCOMPARE(renovada.IdUsuario, 2);
        QCOMPARE(renovada.Login, QStringLiteral("operador"));

        // A refresh token works once. The code for a used one differs from that for an expired
        // one, and both are checked here.
        const auto reusado = ErroHTTP([&] { api.Renovar(entrada.TokenRenovacao); });
        QVERIFY(reusado);
        QCOMPARE(reusado->CodigoStatusHTTP(), 401);
        QCOMPARE(reusado->CodigoErro(), QStringLiteral("TOKEN_RENOVACAO_INVALIDO"));

        // Brings the clock to exactly 28800 seconds after the login, so the last instant already
        // counts as expired.
        Avancar(8 * 3600 - 100);
        // Presents the latest token, which has not been used, so the refusal can only come from
        // its age.
        const auto vencido = ErroHTTP([&] { api.Renovar(renovada.TokenRenovacao); });
        QVERIFY(vencido);
        QCOMPARE(vencido->CodigoStatusHTTP(), 401);
        QCOMPARE(vencido->CodigoErro(), QStringLiteral("TOKEN_RENOVACAO_EXPIRADO"));
    }

    // After the whole session has run out, asking for a token must trigger the password prompt and
    // then go on in the same context.
    void reautenticacaoDepoisDaSessaoVencer()
    {
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 102);
        const QString antigo = FSessao->ObterTokenAcesso();
        int pedidos = 0;
        // Stands in for the password dialog. It signs in again through the session and reports the
        // outcome, on which the interrupted request for a token continues.
        FSessao->DefinirOnSolicitarReautenticacao([this, &pedidos] {
            ++pedidos;
            FSessao->Reautenticar(QStringLiteral("admin123"));
            return rrsReautenticado;
        });

        // Passes the end of both tokens, so a quiet renewal is no longer possible.
        Avancar(8 * 3600);
        const QString novo = FSessao->ObterTokenAcesso();

        // One expired session must ask the user once, not once for each step of the recovery.
        QCOMPARE(pedidos, 1);
        QVERIFY(novo != antigo);
        QCOMPARE(FSessao->IdEmpresa(), 1);
        QCOMPARE(FSessao->IdUnidadeOper(), 102);
        // The list comes from the server, so this shows that the context was chosen again in the
        // new session there and not merely remembered by the client.
        QCOMPARE(FSessao->ListarAcessoEContextos().IdUnidadeAtual, 102);
    }

    void primeiroAcessoTrocaSenha_data()
    {
        QTest::addColumn<QString>("novaSenha");

        QTest::newRow("comum") << QStringLiteral("Senha-Nova-9");
        // Exactly eight characters, the shortest accepted. They take 16 bytes in UTF-8, and the
        // 7-letter row of trocaSenhaRecusada shows that characters are what counts.
        QTest::newRow("8 letras acentuadas") << QStringLiteral("çãõéíóúâ");
        // The longest accepted password; 129 characters are refused in trocaSenhaRecusada.
        QTest::newRow("128 caracteres") << QString(128, QLatin1Char('x'));
    }

    // A user on first access may do nothing but change the password, then has to sign in again and
    // works normally.
    void primeiroAcessoTrocaSenha()
    {
        QFETCH(QString, novaSenha);
        Entrar(QStringLiteral("novo"), QStringLiteral("novo1234"));
        QVERIFY(FSessao->PrimeiroAcesso());
        const QString token = FSessao->ObterTokenAcesso();

        // Even listing the contexts is blocked, and the refusal is a 403 because the token itself
        // is valid.
        const auto antesDaTroca = ErroHTTP([this] { FSessao->ListarAcessoEContextos(); });
        QVERIFY(antesDaTroca);
        QCOMPARE(antesDaTroca->CodigoStatusHTTP(), 403);
        QCOMPARE(antesDaTroca->CodigoErro(), QStringLiteral("TROCA_SENHA_OBRIGATORIA"));

        // This variant ends the session, unlike AlterarSenhaAtual. The client forgets it at once,
        // and the next request shows that the server ended the token too.
        FSessao->AlterarSenha(QStringLiteral("novo1234"), novaSenha, novaSenha);
        QVERIFY(!FSessao->EstaAutenticado());
        const auto tokenAntigo = ErroDaResposta(ListarComToken(token));
        QVERIFY(tokenAntigo);
        QCOMPARE(tokenAntigo->CodigoErro(), QStringLiteral("TOKEN_INVALIDO"));
        const auto senhaAntiga =
            ErroHTTP([this] { Entrar(QStringLiteral("novo"), QStringLiteral("novo1234")); });
        QVERIFY(senhaAntiga);
        QCOMPARE(senhaAntiga->CodigoErro(), QStringLiteral("CREDENCIAIS_INVALIDAS"));

        // The new login carries the first-access flag as cleared. Without that, the user would be
        // sent back to the change.
        Entrar(QStringLiteral("novo"), novaSenha);
        QVERIFY(!FSessao->PrimeiroAcesso());
        const TSelecaoEmpresaUnidadeOpcoes opcoes = FSessao->ListarAcessoEContextos();
        QCOMPARE(opcoes.Empresas.size(), 1);
        QCOMPARE(opcoes.Empresas.at(0).Units.size(), 1);
        FSessao->SelecionarContextoAcesso(opcoes.Empresas.at(0), opcoes.Empresas.at(0).Units.at(0));
        // This user's one company is the second, so the ids differ from those in most tests.
        QCOMPARE(FSessao->IdEmpresa(), 2);
    }

    void trocaSenhaRecusada_data()
    {
        QTest::addColumn<bool>("primeiroAcesso");
        QTest::addColumn<QString>("senhaAtual");
        QTest::addColumn<QString>("novaSenha");
        QTest::addColumn<QString>("confirmacao");
        // The code tells the screen which of its three fields to point at, so each cause has its
        // own.
        QTest::addColumn<QString>("codigo");

        // A password that meets the rules, so that in the rows using it the refusal comes from the
        // other field.
        const QString boa = QStringLiteral("Senha-Nova-9");
        QTest::newRow("primeiro acesso, senha atual errada")
            << true << QStringLiteral("novo12345") << boa << boa << QStringLiteral("SENHA_ATUAL_INVALIDA");
        QTest::newRow("primeiro acesso, 7 caracteres")
            << true << QStringLiteral("novo1234") << QStringLiteral("1234567") << QStringLiteral("1234567")
            << QStringLiteral("NOVA_SENHA_INVALIDA");
        // Counted in bytes this would pass the minimum of 8, so the row fails if the length is
        // taken from the encoded text.
        QTest::newRow("primeiro acesso, 7 letras acentuadas (14 bytes)")
            << true << QStringLiteral("novo1234") << QStringLiteral("çãõéíóú") << QStringLiteral("çãõéíóú")
            << QStringLiteral("NOVA_SENHA_INVALIDA");
        QTest::newRow("primeiro acesso, 129 caracteres")
            << true << QStringLiteral("novo1234") << QString(129, QLatin1Char('x'))
            << QString(129, QLatin1Char('x')) << QStringLiteral("NOVA_SENHA_INVALIDA");
        // Differs from the new password in its capital letters alone, so the two are compared
        // exactly.
        QTest::newRow("primeiro acesso, confirmação diferente")
            << true << QStringLiteral("novo1234") << boa << QStringLiteral("senha-nova-9")
            << QStringLiteral("CONFIRMACAO_SENHA_INVALIDA");
        // The confirmation column stays empty here: a change within a running session sends none,
        // as the call below shows.
        QTest::newRow("sessão em uso, senha atual errada")
            << false << QStringLiteral("Operador123") << boa << QString()
            << QStringLiteral("SENHA_ATUAL_INVALIDA");
        QTest::newRow("sessão em uso, 7 caracteres")
            << false << QStringLiteral("operador123") << QStringLiteral("1234567") << QString()
            << QStringLiteral("NOVA_SENHA_INVALIDA");
    }

    // Covers both ways of changing a password, which share their rules for the current and the new
    // one.
    void trocaSenhaRecusada()
    {
        QFETCH(bool, primeiroAcesso);
        QFETCH(QString, senhaAtual);
        QFETCH(QString, novaSenha);
        QFETCH(QString, confirmacao);
        QFETCH(QString, codigo);
        const QString login = primeiroAcesso ? QStringLiteral("novo") : QStringLiteral("operador");
        const QString senha = primeiroAcesso ? QStringLiteral("novo1234") : QStringLiteral("operador123");
        Entrar(login, senha);

        const auto erro = ErroHTTP([&] {
            // The first way also sends the confirmation and belongs to first access; the second
            // keeps the session in use.
            if (primeiroAcesso)
                FSessao->AlterarSenha(senhaAtual, novaSenha, confirmacao);
            else
                FSessao->AlterarSenhaAtual(senhaAtual, novaSenha);
        });

        QVERIFY(erro);
        QCOMPARE(erro->CodigoStatusHTTP(), 422);
        QCOMPARE(erro->CodigoErro(), codigo);
        // A mistake in the form must not sign the user out.
        QVERIFY(FSessao->EstaAutenticado());
        // Signing in with the old password succeeds, which proves that the refused change stored
        // nothing; the flag after it must be unchanged as well.
        Entrar(login, senha);
        QCOMPARE(FSessao->PrimeiroAcesso(), primeiroAcesso);
    }

    // A change in a running session keeps its token and context, while the old password stops
    // working.
    void alterarSenhaAtualMantemSessao()
    {
        EntrarComContexto(QStringLiteral("operador"), QStringLiteral("operador123"), 1, 101);
        const QString token = FSessao->ObterTokenAcesso();

        FSessao->AlterarSenhaAtual(QStringLiteral("operador123"), QStringLiteral("outra-senha"));

        // The same token and not a renewed one: the session goes on as if nothing had happened.
        QCOMPARE(FSessao->ObterTokenAcesso(), token);
        QCOMPARE(FSessao->ListarAcessoEContextos().IdUnidadeAtual, 101);
        // Returns without throwing when the password is right. The check goes by the new password
        // at once, with no new login.
        FSessao->ValidarSenhaDesbloqueio(QStringLiteral("outra-senha"));
        const auto senhaAntiga =
            ErroHTTP([this] { FSessao->ValidarSenhaDesbloqueio(QStringLiteral("operador123")); });
        QVERIFY(senhaAntiga);
        QCOMPARE(senhaAntiga->CodigoStatusHTTP(), 401);
        QCOMPARE(senhaAntiga->CodigoErro(), QStringLiteral("CREDENCIAIS_INVALIDAS"));
        // A wrong password at the lock screen is refused with 401, yet it must not end the session
        // behind the lock.
        QVERIFY(FSessao->EstaAutenticado());

        Entrar(QStringLiteral("operador"), QStringLiteral("outra-senha"));
        QVERIFY(FSessao->EstaAutenticado());
    }

    // Two sessions of one user run side by side, and ending one must leave the other alone.
    void logoutRecusaTokenAntigo()
    {
        // The second session needs a client of its own, since FSessao can hold just one.
        const std::unique_ptr<THTTP> http = NovoHTTP();
        TAutenticacaoAcessoRemoto api(http.get());
        const TAutenticacaoResultado outraSessao =
            api.Login(QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("PC-2"));
        Entrar(QStringLiteral("admin"), QStringLiteral("admin123"));
        const QString token = FSessao->ObterTokenAcesso();
        QCOMPARE(ListarComToken(token).CodigoStatus(), 200);

        FSessao->EncerrarSessao();

        QVERIFY(!FSessao->EstaAutenticado());
        const auto erro = ErroDaResposta(ListarComToken(token));
        QVERIFY(erro);
        QCOMPARE(erro->CodigoStatusHTTP(), 401);
        QCOMPARE(erro->CodigoErro(), QStringLiteral("TOKEN_INVALIDO"));
        // Ending the session again with the same token is refused too, since the token no longer
        // exists.
        QVERIFY(ErroHTTP([&] { api.Logout(token); }));
        // The same user's other session is not touched.
        QCOMPARE(ListarComToken(outraSessao.TokenAcesso).CodigoStatus(), 200);
    }

    void pedidoRecusado_data()
    {
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("corpo");
        QTest::addColumn<QString>("token"); // "*": a live token of "admin"
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");

        // A live token does not exist while the rows are built, because the simulator starts
        // later, so this mark is replaced inside the test.
        const QString vivo = QStringLiteral("*");
        // The message quotes the path with the "/v1" prefix, which is not part of the path the
        // test passes.
        QTest::newRow("rota desconhecida")
            << QByteArray("GET") << QStringLiteral("/rota/desconhecida") << QString() << vivo << 404
            << QStringLiteral("ROTA_NAO_ENCONTRADA")
            << QStringLiteral("Rota não encontrada: GET /v1/rota/desconhecida.");
        // A known path with a method it lacks is answered as an unknown route, 404, and not as
        // 405.
        QTest::newRow("método que a rota não tem")
            << QByteArray("DELETE") << QStringLiteral("/auth/login") << QString() << vivo << 404
            << QStringLiteral("ROTA_NAO_ENCONTRADA")
            << QStringLiteral("Rota não encontrada: DELETE /v1/auth/login.");
        QTest::newRow("corpo que não é JSON")
            << QByteArray("POST") << QStringLiteral("/auth/login") << QStringLiteral("login=admin")
            << QString() << 400 << QStringLiteral("REQUISICAO_INVALIDA")
            << QStringLiteral("O corpo da requisição deve ser um objeto JSON.");
        // Valid JSON, but the API expects an object at the top, so the message is the same as for
        // text that cannot be parsed.
        QTest::newRow("corpo que é uma lista")
            << QByteArray("POST") << QStringLiteral("/auth/login") << QStringLiteral("[]") << QString() << 400
            << QStringLiteral("REQUISICAO_INVALIDA")
            << QStringLiteral("O corpo da requisição deve ser um objeto JSON.");
        QTest::newRow("membro ausente")
            << QByteArray("POST") << QStringLiteral("/auth/login")
            << QStringLiteral("{\"login\":\"admin\",\"identificacao_dispositivo\":\"PC\"}") << QString()
            << 400 << QStringLiteral("REQUISICAO_INVALIDA")
            << QStringLiteral("O campo \"senha\" é obrigatório.");
        // The number sent as text is not converted. The message names the member, so the cause can
        // be found without the body.
        QTest::newRow("membro de outro tipo")
            << QByteArray("PUT") << QStringLiteral("/auth/contexto")
            << QStringLiteral("{\"id_empresa\":\"1\",\"id_unidade\":101}") << vivo << 400
            << QStringLiteral("REQUISICAO_INVALIDA")
            << QStringLiteral("O campo \"id_empresa\" deve ser um número inteiro.");
        QTest::newRow("sem token") << QByteArray("GET") << QStringLiteral("/auth/contextos") << QString()
                                   << QString() << 401 << QStringLiteral("NAO_AUTENTICADO")
                                   << QStringLiteral("Informe o token de acesso.");
        // Unlike a missing token, a token that nobody holds has its own code. The
        // portaEmUsoRecusada test uses the same text just to provoke an answer.
        QTest::newRow("token desconhecido")
            << QByteArray("GET") << QStringLiteral("/auth/contextos") << QString()
            << QStringLiteral("qvat_00") << 401 << QStringLiteral("TOKEN_INVALIDO")
            << QStringLiteral("Token de acesso inválido ou encerrado.");
        QTest::newRow("logout sem token")
            << QByteArray("POST") << QStringLiteral("/auth/logout") << QString() << QString() << 401
            << QStringLiteral("NAO_AUTENTICADO") << QStringLiteral("Informe o token de acesso.");
    }

    // Checks that a refusal has the same shape wherever it arises: status, content type, code,
    // request id and message.
    void pedidoRecusado()
    {
        QFETCH(QByteArray, metodo);
        QFETCH(QString, caminho);
        QFETCH(QString, corpo);
        QFETCH(QString, token);
        QFETCH(int, status);
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        const std::unique_ptr<THTTP> http = NovoHTTP();
        // Signs in just for the rows that need it, so the other rows reach the API without an
        // earlier session of their own.
        if (token == QStringLiteral("*"))
            token = TAutenticacaoAcessoRemoto(http.get())
                        .Login(QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("PC"))
                        .TokenAcesso;

        THTTPResposta resposta;
        // The client has one method for each verb and way of authenticating. A POST without a
        // token takes the plain one, while a GET goes out with the empty token it was given.
        if (metodo == "GET")
            resposta = http->GetAutenticado(caminho, token);
        else if (metodo == "DELETE")
            resposta = http->DeleteComEmpresaUnidadeOp(caminho, token, 1, 101);
        else if (metodo == "PUT")
            resposta = http->PutAutenticado(caminho, corpo, token);
        else if (token.isEmpty())
            resposta = http->PostJSON(caminho, corpo);
        else
            resposta = http->PostAutenticado(caminho, corpo, token);

        QCOMPARE(resposta.CodigoStatus(), status);
        QCOMPARE(resposta.Cabecalho("Content-Type"), QByteArray("application/json"));
        const auto erro = ErroDaResposta(resposta);
        QVERIFY(erro);
        QCOMPARE(erro->CodigoErro(), codigo);
        QVERIFY(GUUID.match(erro->IdRequisicao()).hasMatch());
        QCOMPARE(erro->Message(),
                 mensagem + QStringLiteral("\r\nCódigo de suporte: ") + erro->IdRequisicao());
    }

    // The id has to come with successes too, so that each answer can be traced and not just the
    // failures.
    void idRequisicaoNovoEmCadaResposta()
    {
        const std::unique_ptr<THTTP> http = NovoHTTP();
        const QString login = QStringLiteral(
            "{\"login\":\"admin\",\"senha\":\"admin123\",\"identificacao_dispositivo\":\"PC\"}");
        const THTTPResposta entrada = http->PostJSON(QStringLiteral("/auth/login"), login);
        // The same body sent twice, to show that the id belongs to the answer and is not derived
        // from the request.
        const THTTPResposta outra = http->PostJSON(QStringLiteral("/auth/login"), login);
        const QString token =
            TAutenticacaoAcessoRemoto(http.get())
                .Login(QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("PC"))
                .TokenAcesso;
        const THTTPResposta saida = http->PostAutenticado(QStringLiteral("/auth/logout"), QString(), token);

        QCOMPARE(entrada.CodigoStatus(), 200);
        QCOMPARE(entrada.Cabecalho("Content-Type"), QByteArray("application/json"));
        // An answer without a body must still carry the id, which therefore travels in a header.
        QCOMPARE(saida.CodigoStatus(), 204);
        QVERIFY(saida.CorpoBruto().isEmpty());
        QSet<QString> ids;
        for (const THTTPResposta *resposta : {&entrada, &outra, &saida}) {
            const QString id = QString::fromLatin1(resposta->Cabecalho("X-Quelvora-Id-Requisicao"));
            QVERIFY2(GUUID.match(id).hasMatch(), qPrintable(id));
            ids.insert(id);
        }
        // A set keeps one copy of equal ids, so three members mean that three answers had three
        // different ids.
        QCOMPARE(ids.size(), 3);
    }

    // What every business area relies on: the chosen context, the headers naming it, the permission codes.
    void areasExigemContextoEPermissao()
    {
        Entrar(QStringLiteral("operador"), QStringLiteral("operador123"));
        THTTP &http = *FSessao->ClienteHTTP();
        const QString token = FSessao->ObterTokenAcesso();
        const QString caminho = QStringLiteral("/teste/clientes");
        // Like StatusECodigo, but it takes the status from the client's exception and gives an
        // empty text for a success.
        const auto CodigoDe = [](const THTTPResposta &AResposta) {
            const auto erro = ErroDaResposta(AResposta);
            return erro ? QString::number(erro->CodigoStatusHTTP()) + QLatin1Char(' ') + erro->CodigoErro()
                        : QString();
        };

        // The headers name a unit the operator may use, yet the session has not chosen one. The
        // headers alone do not establish a context.
        QCOMPARE(CodigoDe(http.GetComEmpresaUnidadeOp(caminho, token, 1, 101)),
                 QStringLiteral("403 CONTEXTO_NAO_SELECIONADO"));
        FSessao->SelecionarContextoAcesso(Empresa(1), Unidade(101));
        QCOMPARE(http.GetComEmpresaUnidadeOp(caminho, token, 1, 101).CodigoStatus(), 200);
        // Unit 102 is open to the operator but is not the chosen one. Headers and choice have to
        // agree, which catches a screen still working with an earlier unit.
        QCOMPARE(CodigoDe(http.GetComEmpresaUnidadeOp(caminho, token, 1, 102)),
                 QStringLiteral("403 CONTEXTO_INVALIDO"));
        // The context is right this time, so the refusal comes from the missing right to create.
        QCOMPARE(CodigoDe(http.PostComEmpresaUnidadeOp(caminho, QStringLiteral("{}"), token, 1, 101)),
                 QStringLiteral("403 PERMISSAO_NEGADA"));

        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 2, 201);
        const QString tokenAdmin = FSessao->ObterTokenAcesso();
        QCOMPARE(FSessao->ClienteHTTP()
                     ->PostComEmpresaUnidadeOp(caminho, QStringLiteral("{}"), tokenAdmin, 2, 201)
                     .CodigoStatus(),
                 200);
        // Looks into the simulator's state from the test thread. Just the operator's GET and the
        // administrator's POST got through.
        QCOMPARE(FSimulador->ComEstado(
                     [](TEstadoSimulador &AEstado) { return AEstado.Area<TChamadasAreaTeste>().Quantidade; }),
                 2);
    }

    void cadastrosSimplesListam_data() { LinhasCadastrosSimples(); }

    // Compares each register's demo data in content, order and members, then the filters, a single
    // read and the separation between companies.
    void cadastrosSimplesListam()
    {
        QFETCH(QString, rota);
        const TCadastroSimplesTeste &cadastro = CadastroSimples(rota);
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);

        const QJsonArray todos = DadosDe(Listar(cadastro, false));
        // Comparing the lists as they come checks the sorting too: the default record first, then
        // the rest alphabetically.
        QCOMPARE(DescricoesDe(cadastro, todos), cadastro.Demonstracao);
        QStringList membros = {cadastro.CampoId, cadastro.CampoUuid(), cadastro.CampoDescricao,
                               QStringLiteral("ativo"), QStringLiteral("versao")};
        if (cadastro.PossuiPadrao())
            membros.append(cadastro.CampoPadrao);
        // The keys of a JSON object come out sorted, so the expected names are sorted to match. An
        // extra member fails the comparison as well as a missing one.
        membros.sort();
        QSet<int> ids;
        QSet<QString> uuids;
        for (const QJsonValue &valor : todos) {
            const QJsonObject registro = valor.toObject();
            const QString descricao = registro.value(cadastro.CampoDescricao).toString();
            QCOMPARE(registro.keys(), membros);
            QVERIFY(IdDe(cadastro, registro) > 0);
            ids.insert(IdDe(cadastro, registro));
            const QString uuid = registro.value(cadastro.CampoUuid()).toString();
            QVERIFY2(GUUID.match(uuid).hasMatch(), qPrintable(uuid));
            uuids.insert(uuid);
            // One demo record in each register is inactive, so the expected flag follows from its
            // description.
            QCOMPARE(registro.value(QStringLiteral("ativo")), QJsonValue(descricao != cadastro.Inativo));
            if (cadastro.PossuiPadrao())
                QCOMPARE(registro.value(cadastro.CampoPadrao), QJsonValue(descricao == cadastro.Padrao));
            QCOMPARE(registro.value(QStringLiteral("versao")), QJsonValue(1));
        }
        // Duplicate ids would make the set smaller than the list.
        QCOMPARE(ids.size(), todos.size());
        QCOMPARE(uuids.size(), todos.size());

        QStringList ativos = cadastro.Demonstracao;
        // Removing one entry keeps the order of the rest, so the filtered list must have the same
        // sorting.
        ativos.removeOne(cadastro.Inativo);
        QCOMPARE(DescricoesDe(cadastro, DadosDe(Listar(cadastro, true))), ativos);
        // The searches are written as a person might type them: "COBRANCA" without its cedilla has
        // to find the accented description, and " A " is searched without its blanks.
        QCOMPARE(DescricoesDe(cadastro, DadosDe(Listar(cadastro, false, cadastro.Pesquisa))),
                 cadastro.Encontrados);
        QStringList encontradosAtivos = cadastro.Encontrados;
        encontradosAtivos.removeOne(cadastro.Inativo);
        // Both filters together: an inactive record that matches the text must still be left out.
        QCOMPARE(DescricoesDe(cadastro, DadosDe(Listar(cadastro, true, cadastro.Pesquisa))),
                 encontradosAtivos);
        QCOMPARE(DadosDe(Listar(cadastro, false, QStringLiteral("nada parecido"))).size(), 0);

        const QJsonObject primeiro = todos.first().toObject();
        const THTTPResposta lido = Pedir("GET", CaminhoRegistro(cadastro, IdDe(cadastro, primeiro)));
        QCOMPARE(lido.CodigoStatus(), 200);
        // Reading one record gives exactly the members and values of its row in the list, so a
        // page may use either.
        QCOMPARE(ObjetoDe(lido), primeiro);

        // The other company has records of its own, and this company's ids are not found there.
        FSessao->SelecionarContextoAcesso(Empresa(2), Unidade(201));
        const QJsonArray outraEmpresa = DadosDe(Listar(cadastro, false));
        QCOMPARE(DescricoesDe(cadastro, outraEmpresa), cadastro.Demonstracao);
        // The companies have equal descriptions but different ids, so an id is enough to tell
        // whose record it is.
        for (const QJsonValue &registro : outraEmpresa)
            QVERIFY(!ids.contains(IdDe(cadastro, registro.toObject())));
        // Asking for another company's record is answered as not found, not as forbidden, so its
        // existence is not disclosed.
        QCOMPARE(StatusECodigo(Pedir("GET", CaminhoRegistro(cadastro, IdDe(cadastro, primeiro)))),
                 QStringLiteral("404 REGISTRO_NAO_ENCONTRADO"));
    }

    void cadastrosSimplesIdaEVolta_data() { LinhasCadastrosSimples(); }

    // Takes one record through creation, change, a late change, the other company and deletion,
    // and ends where it began.
    void cadastrosSimplesIdaEVolta()
    {
        QFETCH(QString, rota);
        const TCadastroSimplesTeste &cadastro = CadastroSimples(rota);
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const qsizetype quantidade = DadosDe(Listar(cadastro, false)).size();

        // The blanks around the text must be gone in the answer, since the server stores
        // descriptions trimmed.
        const THTTPResposta criado = Pedir(
            "POST", rota, GravacaoSimples(cadastro, QStringLiteral("  Registro de teste  "), true, false));
        QCOMPARE(criado.CodigoStatus(), 201);
        const QJsonObject novo = ObjetoDe(criado);
        const int id = IdDe(cadastro, novo);
        const QString uuid = novo.value(cadastro.CampoUuid()).toString();
        QVERIFY(id > 0);
        QVERIFY2(GUUID.match(uuid).hasMatch(), qPrintable(uuid));
        QCOMPARE(novo.value(cadastro.CampoDescricao).toString(), QStringLiteral("Registro de teste"));
        QCOMPARE(novo.value(QStringLiteral("ativo")), QJsonValue(true));
        if (cadastro.PossuiPadrao())
            QCOMPARE(novo.value(cadastro.CampoPadrao), QJsonValue(false));
        QCOMPARE(novo.value(QStringLiteral("versao")), QJsonValue(1));
        // Finds the record in other capitals. The row has to equal the answer to the creation, so
        // the page need not read it again.
        const QJsonArray comNovo = DadosDe(Listar(cadastro, true, QStringLiteral("registro de TESTE")));
        QCOMPARE(comNovo.size(), 1);
        QCOMPARE(comNovo.first().toObject(), novo);

        // The version comes from the answer to the creation, 1, and the change raises it to 2. The
        // UUID and the id stay the same.
        const THTTPResposta alterado = Pedir(
            "PUT", CaminhoRegistro(cadastro, id),
            RegravacaoSimples(cadastro, novo, QStringLiteral("Registro de teste alterado"), false, false));
        QCOMPARE(alterado.CodigoStatus(), 200);
        const QJsonObject registro = ObjetoDe(alterado);
        QCOMPARE(IdDe(cadastro, registro), id);
        QCOMPARE(registro.value(cadastro.CampoUuid()).toString(), uuid);
        QCOMPARE(registro.value(cadastro.CampoDescricao).toString(),
                 QStringLiteral("Registro de teste alterado"));
        QCOMPARE(registro.value(QStringLiteral("ativo")), QJsonValue(false));
        QCOMPARE(registro.value(QStringLiteral("versao")), QJsonValue(2));
        QCOMPARE(ObjetoDe(Pedir("GET", CaminhoRegistro(cadastro, id))), registro);
        // The record has just been made inactive, so the list of active ones no longer shows it,
        // while the full list has grown by one.
        QCOMPARE(DadosDe(Listar(cadastro, true, QStringLiteral("registro de teste"))).size(), 0);
        QCOMPARE(DadosDe(Listar(cadastro, false)).size(), quantidade + 1);

        // Someone else's change read at version 1 comes too late, and the stored record stays as it was.
        const THTTPResposta atrasado = Pedir(
            "PUT", CaminhoRegistro(cadastro, id),
            RegravacaoSimples(cadastro, novo, QStringLiteral("Alteração de outra pessoa"), true, false));
        QCOMPARE(StatusECodigo(atrasado), QStringLiteral("409 VERSAO_DESATUALIZADA"));
        QVERIFY2(MensagemErro(atrasado).contains(QStringLiteral("alterado por outro usuário")),
                 qPrintable(MensagemErro(atrasado)));
        // Built without a version on purpose. A missing one is a malformed request, 400, and not a
        // conflict.
        const THTTPResposta semVersao =
            Pedir("PUT", CaminhoRegistro(cadastro, id),
                  GravacaoSimples(cadastro, QStringLiteral("Sem versão"), true, false));
        QCOMPARE(StatusECodigo(semVersao), QStringLiteral("400 REQUISICAO_INVALIDA"));
        QCOMPARE(MensagemErro(semVersao), QStringLiteral("O campo \"versao\" é obrigatório."));
        // The late change and the one without a version must both have left the record untouched.
        QCOMPARE(ObjetoDe(Pedir("GET", CaminhoRegistro(cadastro, id))), registro);

        // Another company may hold the same description, and does not see this record.
        FSessao->SelecionarContextoAcesso(Empresa(2), Unidade(201));
        QCOMPARE(StatusECodigo(Pedir("GET", CaminhoRegistro(cadastro, id))),
                 QStringLiteral("404 REGISTRO_NAO_ENCONTRADO"));
        // A deletion across companies is refused like a read, and the record must survive it, as
        // the deletion further down still finds it.
        QCOMPARE(StatusECodigo(Pedir("DELETE", CaminhoRegistro(cadastro, id))),
                 QStringLiteral("404 REGISTRO_NAO_ENCONTRADO"));
        const THTTPResposta outraEmpresa =
            Pedir("POST", rota,
                  GravacaoSimples(cadastro, QStringLiteral("Registro de teste alterado"), true, false));
        QCOMPARE(outraEmpresa.CodigoStatus(), 201);
        QVERIFY(IdDe(cadastro, ObjetoDe(outraEmpresa)) != id);

        // Changes to the company's other unit: a register belongs to the company, so a record
        // created under unit 101 can be deleted from 102.
        FSessao->SelecionarContextoAcesso(Empresa(1), Unidade(102));
        const THTTPResposta excluido = Pedir("DELETE", CaminhoRegistro(cadastro, id));
        QCOMPARE(excluido.CodigoStatus(), 204);
        QVERIFY(excluido.CorpoBruto().isEmpty());
        QCOMPARE(StatusECodigo(Pedir("GET", CaminhoRegistro(cadastro, id))),
                 QStringLiteral("404 REGISTRO_NAO_ENCONTRADO"));
        QCOMPARE(StatusECodigo(Pedir("DELETE", CaminhoRegistro(cadastro, id))),
                 QStringLiteral("404 REGISTRO_NAO_ENCONTRADO"));
        // The list is back to the demo's. The record created in the other company has the same
        // description and does not appear here.
        QCOMPARE(DescricoesDe(cadastro, DadosDe(Listar(cadastro, false))), cadastro.Demonstracao);
    }

    void cadastrosSimplesPadraoUnico_data() { LinhasCadastrosSimples(true); }

    // A register with a default must keep exactly one active default per company. The test tries
    // the ways to break this and then the two ways to move the flag.
    void cadastrosSimplesPadraoUnico()
    {
        QFETCH(QString, rota);
        const TCadastroSimplesTeste &cadastro = CadastroSimples(rota);
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const QJsonArray inicio = DadosDe(Listar(cadastro, false));
        const QJsonObject padrao = RegistroPorDescricao(cadastro, inicio, cadastro.Padrao);
        QStringList ativos = cadastro.Demonstracao;
        // Leaves just active records that are not the default, the kind that may take over the
        // flag.
        ativos.removeOne(cadastro.Inativo);
        ativos.removeOne(cadastro.Padrao);
        const QJsonObject outro = RegistroPorDescricao(cadastro, inicio, ativos.first());
        const QString caminhoPadrao = CaminhoRegistro(cadastro, IdDe(cadastro, padrao));

        // What the client's page keeps out of reach, refused all the same.
        const THTTPResposta excluir = Pedir("DELETE", caminhoPadrao);
        QCOMPARE(StatusECodigo(excluir), QStringLiteral("409 CADASTRO_PADRAO"));
        QCOMPARE(MensagemErro(excluir),
                 QStringLiteral("O cadastro padrão não pode ser excluído. Marque outro como padrão antes."));
        // The last two arguments are active and default: this one tries to take the flag away
        // without giving it to another record.
        QCOMPARE(StatusECodigo(Pedir("PUT", caminhoPadrao,
                                     RegravacaoSimples(cadastro, padrao, cadastro.Padrao, true, false))),
                 QStringLiteral("409 CADASTRO_PADRAO"));
        // Tries to deactivate the default while keeping its flag.
        QCOMPARE(StatusECodigo(Pedir("PUT", caminhoPadrao,
                                     RegravacaoSimples(cadastro, padrao, cadastro.Padrao, false, true))),
                 QStringLiteral("409 CADASTRO_PADRAO"));
        // A new record may not be both inactive and default either.
        QCOMPARE(StatusECodigo(
                     Pedir("POST", rota, GravacaoSimples(cadastro, QStringLiteral("Novo"), false, true))),
                 QStringLiteral("409 CADASTRO_PADRAO"));
        // Compares complete records, versions included, so even a change without visible effect
        // would be noticed.
        QCOMPARE(DadosDe(Listar(cadastro, false)), inicio);

        // Marking another record moves the flag, and the former default's version counts the change.
        const THTTPResposta marcado = Pedir("PUT", CaminhoRegistro(cadastro, IdDe(cadastro, outro)),
                                            RegravacaoSimples(cadastro, outro, ativos.first(), true, true));
        QCOMPARE(marcado.CodigoStatus(), 200);
        QCOMPARE(ObjetoDe(marcado).value(QStringLiteral("versao")), QJsonValue(2));
        QJsonArray lista = DadosDe(Listar(cadastro, false));
        // The flag is on the new record alone; the server has cleared the former one in the same
        // request.
        QCOMPARE(Padroes(cadastro, lista), QStringList{ativos.first()});
        QCOMPARE(RegistroPorDescricao(cadastro, lista, cadastro.Padrao).value(QStringLiteral("versao")),
                 QJsonValue(2));

        // So does creating a record marked as default.
        const THTTPResposta criado =
            Pedir("POST", rota, GravacaoSimples(cadastro, QStringLiteral("Novo padrão"), true, true));
        QCOMPARE(criado.CodigoStatus(), 201);
        QCOMPARE(ObjetoDe(criado).value(cadastro.CampoPadrao), QJsonValue(true));
        lista = DadosDe(Listar(cadastro, false));
        QCOMPARE(Padroes(cadastro, lista), QStringList{QStringLiteral("Novo padrão")});
        // This record went from 1 to 2 when it received the flag and to 3 when it lost it. Someone
        // who read it in between gets a conflict instead of overwriting it.
        QCOMPARE(RegistroPorDescricao(cadastro, lista, ativos.first()).value(QStringLiteral("versao")),
                 QJsonValue(3));
        // The deletion refused at the beginning is accepted now that the record is an ordinary
        // one.
        QCOMPARE(Pedir("DELETE", caminhoPadrao).CodigoStatus(), 204);

        // The other company keeps its own default.
        FSessao->SelecionarContextoAcesso(Empresa(2), Unidade(201));
        QCOMPARE(Padroes(cadastro, DadosDe(Listar(cadastro, false))), QStringList{cadastro.Padrao});
    }

    void cadastrosSimplesDescricaoConferida_data()
    {
        QTest::addColumn<QString>("rota");
        QTest::addColumn<QString>("alterado"); // empty: a new record
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("mensagem"); // checked when given

        // Left empty, which makes the row a creation; the other rows name the demo record to
        // change.
        const QString novo;
        QTest::newRow("vazia") << QStringLiteral("/tipos-endereco") << novo << QString()
                               << QStringLiteral("422 DESCRICAO_OBRIGATORIA")
                               << QStringLiteral("Informe a descrição.");
        QTest::newRow("só brancos") << QStringLiteral("/marcas-produto") << novo << QStringLiteral(" \t ")
                                    << QStringLiteral("422 DESCRICAO_OBRIGATORIA") << QString();
        QTest::newRow("alterada para brancos")
            << QStringLiteral("/funcoes-operacionais") << QStringLiteral("Vendedor") << QStringLiteral("  ")
            << QStringLiteral("422 DESCRICAO_OBRIGATORIA") << QString();
        QTest::newRow("repetida em minúsculas")
            << QStringLiteral("/tipos-endereco") << novo << QStringLiteral("residencial")
            << QStringLiteral("409 DESCRICAO_DUPLICADA")
            << QStringLiteral("Já existe um tipo de endereço com a descrição \"Residencial\".");
        // Inactive records count for the comparison too, otherwise activating one later would
        // produce two equal descriptions.
        QTest::newRow("repetida de um inativo, em maiúsculas acentuadas")
            << QStringLiteral("/tipos-endereco") << novo << QStringLiteral("COBRANÇA")
            << QStringLiteral("409 DESCRICAO_DUPLICADA") << QString();
        QTest::newRow("repetida com brancos em volta")
            << QStringLiteral("/marcas-produto") << novo << QStringLiteral(" Nestlé ")
            << QStringLiteral("409 DESCRICAO_DUPLICADA")
            << QStringLiteral("Já existe uma marca com a descrição \"Nestlé\".");
        // A change is checked like a creation, against the other records of the register.
        QTest::newRow("alterada para a de outro registro")
            << QStringLiteral("/motivos-estorno-venda") << QStringLiteral("Produto com defeito")
            << QStringLiteral("troca por outro produto") << QStringLiteral("409 DESCRICAO_DUPLICADA")
            << QString();
        // The record itself is left out of the comparison, so a correction of capitals is
        // possible.
        QTest::newRow("a própria em outra caixa")
            << QStringLiteral("/tipos-contato") << QStringLiteral("Celular") << QStringLiteral("CELULAR")
            << QStringLiteral("200") << QString();
        // This description exists in the financial reversal reasons, whose description member has
        // the same name. The registers must not be mixed up because of it.
        QTest::newRow("a de outro cadastro com o mesmo membro")
            << QStringLiteral("/motivos-estorno-venda") << novo << QStringLiteral("Pagamento em duplicidade")
            << QStringLiteral("201") << QString();
    }

    // Rows expecting an error also require that the list has not changed; the accepted ones must
    // return the description just as it was sent.
    void cadastrosSimplesDescricaoConferida()
    {
        QFETCH(QString, rota);
        QFETCH(QString, alterado);
        QFETCH(QString, descricao);
        QFETCH(QString, resultado);
        QFETCH(QString, mensagem);
        const TCadastroSimplesTeste &cadastro = CadastroSimples(rota);
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const QJsonArray antes = DadosDe(Listar(cadastro, false));

        THTTPResposta resposta;
        if (alterado.isEmpty()) {
            resposta = Pedir("POST", rota, GravacaoSimples(cadastro, descricao, true, false));
        } else {
            // The other values are written back as read, so the description is the one thing that
            // differs. Where the register has no default, the missing member reads as false and is
            // not sent.
            const QJsonObject registro = RegistroPorDescricao(cadastro, antes, alterado);
            resposta = Pedir("PUT", CaminhoRegistro(cadastro, IdDe(cadastro, registro)),
                             RegravacaoSimples(cadastro, registro, descricao,
                                               registro.value(QStringLiteral("ativo")).toBool(),
                                               registro.value(cadastro.CampoPadrao).toBool()));
        }

        QCOMPARE(StatusECodigo(resposta), resultado);
        if (!mensagem.isEmpty())
            QCOMPARE(MensagemErro(resposta), mensagem);
        // For a refusal the whole list is compared, so a record created or changed in spite of the
        // error would show.
        if (resposta.CodigoStatus() >= 400)
            QCOMPARE(DadosDe(Listar(cadastro, false)), antes);
        else
            QCOMPARE(ObjetoDe(resposta).value(cadastro.CampoDescricao).toString(), descricao);
    }

    void cadastrosSimplesPedidoRecusado_data()
    {
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("corpo");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("mensagem");

        QTest::newRow("corpo que não é objeto")
            << QByteArray("POST") << QStringLiteral("/marcas-produto") << QStringLiteral("[]")
            << QStringLiteral("400 REQUISICAO_INVALIDA")
            << QStringLiteral("O corpo da requisição deve ser um objeto JSON.");
        QTest::newRow("ativo como texto")
            << QByteArray("POST") << QStringLiteral("/marcas-produto")
            << QStringLiteral("{\"descricao_marca_produto\":\"Sadia\",\"ativo\":\"true\"}")
            << QStringLiteral("400 REQUISICAO_INVALIDA")
            << QStringLiteral("O campo \"ativo\" deve ser verdadeiro ou falso.");
        // The member has no assumed value: leaving it out is an error, unlike sending false.
        QTest::newRow("sem ativo") << QByteArray("POST") << QStringLiteral("/marcas-produto")
                                   << QStringLiteral("{\"descricao_marca_produto\":\"Sadia\"}")
                                   << QStringLiteral("400 REQUISICAO_INVALIDA")
                                   << QStringLiteral("O campo \"ativo\" é obrigatório.");
        QTest::newRow("descrição como número")
            << QByteArray("POST") << QStringLiteral("/funcoes-operacionais")
            << QStringLiteral("{\"descricao_funcao_operacional\":5,\"ativo\":true}")
            << QStringLiteral("400 REQUISICAO_INVALIDA")
            << QStringLiteral("O campo \"descricao_funcao_operacional\" deve ser um texto.");
        // A name from another register is not accepted in its place, so the required member counts
        // as missing.
        QTest::newRow("descrição no membro de outro cadastro")
            << QByteArray("POST") << QStringLiteral("/motivos-estorno-venda")
            << QStringLiteral("{\"descricao_motivo_bonificacao_venda\":\"Avaria\",\"ativo\":true}")
            << QStringLiteral("400 REQUISICAO_INVALIDA")
            << QStringLiteral("O campo \"descricao_motivo_estorno\" é obrigatório.");
        QTest::newRow("sem o membro do padrão")
            << QByteArray("POST") << QStringLiteral("/tipos-contato")
            << QStringLiteral("{\"descricao_tipo_contato\":\"Telegram\",\"ativo\":true}")
            << QStringLiteral("400 REQUISICAO_INVALIDA")
            << QStringLiteral("O campo \"tipo_contato_padrao\" é obrigatório.");
        // The version is checked for its type before the record is changed, and "1" as text does
        // not count as the number 1.
        QTest::newRow("versão como texto")
            << QByteArray("PUT") << QStringLiteral("/marcas-produto/1")
            << QStringLiteral("{\"descricao_marca_produto\":\"Genérica\",\"ativo\":true,\"versao\":\"1\"}")
            << QStringLiteral("400 REQUISICAO_INVALIDA")
            << QStringLiteral("O campo \"versao\" deve ser um número inteiro.");
        // Just "true" and "false" are understood. A guess for other words could show inactive
        // records without notice.
        QTest::newRow("filtro de ativos sem true nem false")
            << QByteArray("GET") << QStringLiteral("/marcas-produto?somente_ativos=sim&pesquisa=")
            << QString() << QStringLiteral("400 REQUISICAO_INVALIDA")
            << QStringLiteral("O parâmetro \"somente_ativos\" deve ser true ou false.");
        QTest::newRow("código inexistente")
            << QByteArray("GET") << QStringLiteral("/marcas-produto/999") << QString()
            << QStringLiteral("404 REGISTRO_NAO_ENCONTRADO") << QStringLiteral("Marca 999 não encontrada.");
        // The number is above 2147483647. It has to be answered as not found and must not be cut
        // down to an id that might exist, and the message repeats it in full.
        QTest::newRow("código além de um inteiro")
            << QByteArray("PUT") << QStringLiteral("/tipos-endereco/99999999999")
            << QStringLiteral(
                   "{\"descricao_tipo_endereco\":\"Casa\",\"ativo\":true,\"tipo_endereco_padrao\":false,"
                   "\"versao\":1}")
            << QStringLiteral("404 REGISTRO_NAO_ENCONTRADO")
            << QStringLiteral("Tipo de endereço 99999999999 não encontrado.");
        QTest::newRow("excluir inexistente")
            << QByteArray("DELETE") << QStringLiteral("/funcoes-operacionais/999") << QString()
            << QStringLiteral("404 REGISTRO_NAO_ENCONTRADO")
            << QStringLiteral("Função operacional 999 não encontrada.");
    }

    // Sends each request as it is and compares both the code and the full message, which names the
    // member, parameter or record at fault.
    void cadastrosSimplesPedidoRecusado()
    {
        QFETCH(QByteArray, metodo);
        QFETCH(QString, caminho);
        QFETCH(QString, corpo);
        QFETCH(QString, resultado);
        QFETCH(QString, mensagem);
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);

        const THTTPResposta resposta = Pedir(metodo, caminho, corpo);

        QCOMPARE(StatusECodigo(resposta), resultado);
        QCOMPARE(MensagemErro(resposta), mensagem);
    }

    void cadastrosSimplesExigemContextoEPermissao_data() { LinhasCadastrosSimples(); }

    // Tries the five operations of each register as a user without rights to them.
    void cadastrosSimplesExigemContextoEPermissao()
    {
        QFETCH(QString, rota);
        const TCadastroSimplesTeste &cadastro = CadastroSimples(rota);
        const QString registro = CaminhoRegistro(cadastro, 1);
        // Quotes a version so that the same body is complete for both the creation and the change,
        // leaving the missing right as the reason for the refusal.
        const QString gravacao = GravacaoSimples(cadastro, QStringLiteral("Do operador"), true, false, 1);
        Entrar(QStringLiteral("operador"), QStringLiteral("operador123"));

        // The operator lacks the permission too, but without a context that error comes first.
        QCOMPARE(StatusECodigo(Listar(cadastro, false)), QStringLiteral("403 CONTEXTO_NAO_SELECIONADO"));
        FSessao->SelecionarContextoAcesso(Empresa(1), Unidade(101));
        // Sent past Pedir, because Pedir would put in the unit that was chosen.
        QCOMPARE(StatusECodigo(FSessao->ClienteHTTP()->GetComEmpresaUnidadeOp(
                     rota, FSessao->ObterTokenAcesso(), 1, 102)),
                 QStringLiteral("403 CONTEXTO_INVALIDO"));
        // The five requests go out while the list is being built, and the answers are examined
        // afterwards.
        const QList<std::pair<THTTPResposta, QString>> recusas = {
            {Listar(cadastro, true), QStringLiteral(".CONSULTAR")},
            {Pedir("GET", registro), QStringLiteral(".CONSULTAR")},
            {Pedir("POST", rota, gravacao), QStringLiteral(".CRIAR")},
            {Pedir("PUT", registro, gravacao), QStringLiteral(".ALTERAR")},
            {Pedir("DELETE", registro), QStringLiteral(".EXCLUIR")},
        };
        for (const auto &[resposta, acao] : recusas) {
            QCOMPARE(StatusECodigo(resposta), QStringLiteral("403 PERMISSAO_NEGADA"));
            // The message ends with the code in brackets, for example "(TIPO_CONTATO.EXCLUIR).",
            // so the user can tell the administrator which right is missing.
            QVERIFY2(MensagemErro(resposta).endsWith(QLatin1Char('(') + cadastro.Entidade + acao +
                                                     QStringLiteral(").")),
                     qPrintable(MensagemErro(resposta)));
        }

        // Nothing of it reached the data.
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        // Read as administrator, since the operator may not. Equal descriptions with version 1
        // throughout mean that nothing was created, changed or deleted.
        const QJsonArray lista = DadosDe(Listar(cadastro, false));
        QCOMPARE(DescricoesDe(cadastro, lista), cadastro.Demonstracao);
        for (const QJsonValue &valor : lista)
            QCOMPARE(valor.toObject().value(QStringLiteral("versao")), QJsonValue(1));
    }

    // The demo catalogue shows every state a page handles, read through the client's own classes.
    void catalogoProdutosDemonstracao()
    {
        // The pages need records in particular states, such as a category with an inactive parent.
        // If a change to the demo removed one, this test would say so.
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const TTabelaPrecoAcessoRemoto tabelas(FSessao->ClienteHTTP(), Contexto());
        // Two of the three price tables are active, and the default one comes first.
        const QList<TTabelaPreco> ativas = tabelas.Listar(QString(), true);
        QCOMPARE(ativas.size(), 2);
        QVERIFY(ativas.first().TabelaPadrao && ativas.first().Ativo);
        QCOMPARE(tabelas.Listar(QString(), false).size(), 3);

        const TCategoriaProdutoAcessoRemoto categorias(FSessao->ClienteHTTP(), Contexto());
        // Indexed by description for the checks below. A missing name gives a default record whose
        // empty values fail the check instead of crashing.
        QMap<QString, TCategoriaProduto> porNome;
        for (const TCategoriaProduto &categoria : categorias.Listar(QString(), false))
            porNome.insert(categoria.Descricao, categoria);
        QVERIFY(porNome.value(QStringLiteral("Bebidas")).PossuiFilhas);
        QVERIFY(porNome.value(QStringLiteral("Refrigerantes")).EmUso);
        QCOMPARE(porNome.value(QStringLiteral("Refrigerantes")).DescricaoCategoriaPai,
                 QStringLiteral("Bebidas"));
        const TCategoriaProduto queijos = porNome.value(QStringLiteral("Queijos"));
        QCOMPARE(queijos.DescricaoCategoriaPai, QStringLiteral("Laticínios"));
        // An active listing may thus contain a child whose parent is inactive, and a page has to
        // cope with it.
        QVERIFY(!categorias.Obter(queijos.IdCategoriaPai).Ativo);
        QCOMPARE(categorias.Listar(QStringLiteral("latic"), true).size(), 1); // found by its parent

        const TUnidadeMedidaAcessoRemoto unidades(FSessao->ClienteHTTP(), Contexto());
        const QList<TUnidadeMedida> todas = unidades.Listar(QStringLiteral("kg"), false);
        QCOMPARE(todas.size(), 1);
        QVERIFY(todas.first().EmUso);
        // Quantities in kilos take three decimals. The stock and divergence tests depend on this
        // value.
        QCOMPARE(todas.first().CasasDecimaisQuantidade, 3);

        const TProdutoAtributoAcessoRemoto atributos(FSessao->ClienteHTTP(), Contexto());
        const QList<TProdutoAtributo> lista = atributos.Listar(QString(), true);
        QCOMPARE(lista.size(), 2);
        QVERIFY(lista.first().EmUso);
        QCOMPARE(lista.first().Opcoes.size(), 4);
        // The first option is used by a product and the last is inactive. catalogoProdutosRegras
        // uses the first one to provoke a refusal.
        QVERIFY(lista.first().Opcoes.first().EmUso);
        QVERIFY(!lista.first().Opcoes.last().Ativo);
    }

    // A product read, changed in its nested items and saved whole: each item applied by its state, the new
    // presentation and the new combinations given internal codes, the search's filters, a stale version.
    void produtosIdaEVolta()
    {
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const TProdutoAcessoRemoto produtos(FSessao->ClienteHTTP(), Contexto());
        // The search finds the accented description from plain capitals. With -1 as the last
        // argument the product is listed, with 0 below the result is empty, and an id of 9999 as
        // the fifth matches nothing.
        TProdutoPagina pagina = produtos.Listar(1, 50, QStringLiteral("CAFE"), 0, 0, -1);
        QCOMPARE(pagina.Produtos.size(), 1);
        QCOMPARE(pagina.TemProximaPagina, false);
        const TProdutoItemListagem linha = pagina.Produtos.first();
        QCOMPARE(linha.SiglaUnidadeBase, QStringLiteral("UN"));
        QCOMPARE(linha.DescricaoCategoria, QStringLiteral("Alimentos"));
        QVERIFY(linha.CodigoInterno.startsWith(QStringLiteral("SKU")));
        QVERIFY(linha.Ativo);
        QCOMPARE(produtos.Listar(1, 50, QString(), 0, 0, 0).Produtos.size(), 0);
        QCOMPARE(produtos.Listar(1, 50, QString(), 0, 9999, -1).Produtos.size(), 0);

        const TProduto lido = produtos.Obter(linha.Id);
        QCOMPARE(lido.Apresentacoes.size(), 2);
        // The row's code is that of the base presentation, and this presentation starts with a
        // single code, the internal one.
        QCOMPARE(lido.ApresentacaoBase.CodigoInterno, linha.CodigoInterno);
        QCOMPARE(lido.ApresentacaoBase.Codigos.size(), 1);
        QCOMPARE(lido.ApresentacaoBase.Codigos.first().TipoCodigo, TipoCodigoInterno);
        // Compared as exact decimals and not as floating point, which matters because quantities
        // and costs are multiplied later.
        QCOMPARE(lido.Apresentacoes.at(1).QuantidadeUnidadeBase, TNumeroDecimal::DeInteiro(12));
        QCOMPARE(lido.Custo.CustoReferenciaBase, TNumeroDecimal::DeInteiro(10));

        // Starts as a copy of what was read, with the version, so that items left alone are sent
        // back unchanged.
        TProdutoGravacao gravacao;
        gravacao.IdCategoria = lido.IdCategoria;
        gravacao.Descricao = lido.Descricao;
        gravacao.Versao = lido.Versao;
        gravacao.Empresa = lido.Empresa;
        gravacao.Custo = lido.Custo;
        gravacao.Apresentacoes = lido.Apresentacoes;
        // A reference into the list. It has to be finished with before the append further down,
        // which may move the elements.
        TProdutoApresentacao &base = gravacao.Apresentacoes[0];
        // Id 0 and the "new" state go together: the server assigns the id when it saves.
        base.Codigos.append(
            {0, QString(), TipoCodigoGTIN, QStringLiteral("7891234567895"), false, true, 0, ecrNovo});
        base.Precos[0].PrecoVenda = TNumeroDecimal::DeTextoInvariante(QStringLiteral("11.9"));
        base.Precos[0].DescontoMaximo = TNumeroDecimalOpcional::DeValor(TNumeroDecimal::DeInteiro(5));
        // The edited price takes effect through this state; changing the figures alone does not
        // mark the row as altered.
        base.Precos[0].Estado = eprAlterado;
        // The deleted presentation stays in the list and is marked, because the server has to be
        // told what to remove.
        gravacao.Apresentacoes[1].Estado = earExcluida;
        // Made from the box to keep its other members. Id, codes, prices and version are then
        // cleared, since they would identify or belong to the existing presentation.
        TProdutoApresentacao fardo = lido.Apresentacoes.at(1);
        fardo.Id = 0;
        fardo.Descricao = QStringLiteral("Fardo com 6");
        fardo.QuantidadeUnidadeBase = TNumeroDecimal::DeInteiro(6);
        // With no code given, the server has to supply the internal one, which the checks after
        // the save look for.
        fardo.Codigos.clear();
        fardo.Precos.clear();
        fardo.Versao = 0;
        fardo.Estado = earNova;
        gravacao.Apresentacoes.append(fardo);

        const TProdutoAtributoAcessoRemoto atributos(FSessao->ClienteHTTP(), Contexto());
        const QList<TProdutoAtributo> lista = atributos.Listar(QString(), true);
        for (const TProdutoAtributo &atributo : lista.mid(0, 2)) {
            // The fourth value is the position of the attribute, counted from 1 by the number
            // already added.
            TProdutoModeloAtributo usado{atributo.Id,
                                         atributo.Codigo,
                                         atributo.Descricao,
                                         int(gravacao.Modelo.Atributos.size()) + 1,
                                         {}};
            // Two options from each of two attributes give 2 x 2 = 4 combinations, the number
            // expected after saving.
            for (const TProdutoAtributoOpcao &opcao : atributo.Opcoes.mid(0, 2))
                usado.Opcoes.append({opcao.Id, opcao.Codigo, opcao.Descricao});
            gravacao.Modelo.Atributos.append(usado);
        }
        // The combinations come from the function the client's variation form offers, so their
        // keys have the form the page would send.
        gravacao.Modelo.Combinacoes = GerarCombinacoesModelo(gravacao.Modelo.Atributos, lido.Descricao);
        gravacao.Modelo.Configurar = true;
        gravacao.Modelo.TrabalhaVariacoes = true;

        const TProduto salvo = produtos.Atualizar(lido.Id, gravacao);
        // Many nested changes count as a single save and raise the product's version by one.
        QCOMPARE(salvo.Versao, lido.Versao + 1);
        // Two read, one deleted and one added leave two, with the new one in second place.
        QCOMPARE(salvo.Apresentacoes.size(), 2);
        QCOMPARE(salvo.Apresentacoes.at(0).Codigos.size(), 2);
        QCOMPARE(salvo.Apresentacoes.at(0).Codigos.at(1).Codigo, QStringLiteral("7891234567895"));
        QCOMPARE(salvo.Apresentacoes.at(0).Precos.at(0).PrecoVenda,
                 TNumeroDecimal::DeTextoInvariante(QStringLiteral("11.9")));
        QCOMPARE(salvo.Apresentacoes.at(0).Precos.at(0).DescontoMaximo.Valor(), TNumeroDecimal::DeInteiro(5));
        // A changed price has a version of its own, which went from 1 to 2.
        QCOMPARE(salvo.Apresentacoes.at(0).Precos.at(0).Versao, qint64(2));
        const TProdutoApresentacao &novo = salvo.Apresentacoes.at(1);
        QVERIFY(novo.Id > 0);
        QCOMPARE(novo.Descricao, QStringLiteral("Fardo com 6"));
        QVERIFY(novo.CodigoInterno.startsWith(QStringLiteral("SKU")));
        QCOMPARE(novo.Codigos.size(), 1);
        QCOMPARE(novo.Codigos.first().Codigo, novo.CodigoInterno);
        // The internal code supplied by the server is also the presentation's main one.
        QVERIFY(novo.Codigos.first().Principal);
        QVERIFY(salvo.IdModelo > 0);
        QCOMPARE(salvo.Modelo.Combinacoes.size(), 4);
        // The key joins the codes of the chosen options with a dot in the order of the attributes,
        // the first option of each for the first combination.
        QCOMPARE(salvo.Modelo.Combinacoes.first().Chave, QStringLiteral("P.AZ"));
        QVERIFY(salvo.Modelo.Combinacoes.first().IdProduto > 0);
        QVERIFY(!salvo.Modelo.Combinacoes.first().CodigoInterno.isEmpty());

        // The same save again comes with the old version.
        QCOMPARE(Recusa([&] { produtos.Atualizar(lido.Id, gravacao); }),
                 QStringLiteral("409 VERSAO_DESATUALIZADA"));
        // A product without a base presentation is refused, and nothing is stored.
        TProdutoGravacao semBase;
        // Has no presentation at all, which breaks the rule that a product needs a base one.
        semBase.Descricao = QStringLiteral("Sem base");
        QCOMPARE(Recusa([&] { produtos.Criar(semBase); }), QStringLiteral("422 APRESENTACAO_BASE"));
        QCOMPARE(produtos.Listar(1, 50, QStringLiteral("sem base"), 0, 0, -1).Produtos.size(), 0);
        produtos.Excluir(lido.Id);
        QCOMPARE(Recusa([&] { produtos.Obter(lido.Id); }), QStringLiteral("404 REGISTRO_NAO_ENCONTRADO"));
    }

    // What the API refuses of the catalogue: stale versions, the default table's rules, cycles, the children
    // and uses that block a deletion; and the option list applied by each option's state.
    void catalogoProdutosRegras()
    {
        // The calls below build on one another: tables, categories and options change state, and
        // later lines use the versions that result.
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const TTabelaPrecoAcessoRemoto tabelas(FSessao->ClienteHTTP(), Contexto());
        const TTabelaPreco varejo = tabelas.Listar(QStringLiteral("varejo"), false).first();
        // The values are description, default, active and version. A new record is sent with
        // version 0.
        const TTabelaPreco nova = tabelas.Criar({QStringLiteral("Tabela Feira"), false, true, 0});
        QCOMPARE(nova.Versao, 1);
        // A creation that quotes a version is refused as stale, since there is no earlier record
        // it could refer to.
        QCOMPARE(Recusa([&] {
                     tabelas.Criar({QStringLiteral("Outra"), false, true, 3});
                 }),
                 QStringLiteral("409 VERSAO_DESATUALIZADA"));
        QCOMPARE(Recusa([&] { tabelas.Excluir(varejo.Id); }), QStringLiteral("409 TABELA_PADRAO"));
        // Rewrites the default table with its flag off. As in the simple registers, the flag moves
        // only by giving it to another table.
        QCOMPARE(Recusa([&] {
                     tabelas.Atualizar(varejo.Id, {varejo.Descricao, false, true, varejo.Versao});
                 }),
                 QStringLiteral("409 TABELA_PADRAO"));
        const TTabelaPreco padrao = tabelas.Atualizar(nova.Id, {nova.Descricao, true, true, nova.Versao});
        QVERIFY(padrao.TabelaPadrao);
        const TTabelaPreco anterior = tabelas.Obter(varejo.Id);
        QVERIFY(!anterior.TabelaPadrao);
        // The version is the one read at the start. Losing the default flag counted as a change of
        // this record, so that copy is stale now.
        QCOMPARE(Recusa([&] {
                     tabelas.Atualizar(varejo.Id, {QStringLiteral("X"), false, true, varejo.Versao});
                 }),
                 QStringLiteral("409 VERSAO_DESATUALIZADA"));
        // Possible now that the table is no longer the default.
        tabelas.Excluir(varejo.Id);

        const TCategoriaProdutoAcessoRemoto categorias(FSessao->ClienteHTTP(), Contexto());
        QMap<QString, TCategoriaProduto> porNome;
        for (const TCategoriaProduto &categoria : categorias.Listar(QString(), false))
            porNome.insert(categoria.Descricao, categoria);
        const TCategoriaProduto bebidas = porNome.value(QStringLiteral("Bebidas"));
        const TCategoriaProduto sucos = porNome.value(QStringLiteral("Sucos"));
        // The drinks category would become a child of its own child, so following the parents
        // upwards would never end.
        QCOMPARE(Recusa([&] {
                     categorias.Atualizar(bebidas.Id, {sucos.Id, bebidas.Descricao, true, bebidas.Versao});
                 }),
                 QStringLiteral("422 CATEGORIA_PAI_CICLICA"));
        QCOMPARE(Recusa([&] { categorias.Excluir(bebidas.Id); }), QStringLiteral("409 CATEGORIA_COM_FILHAS"));
        // No children here; it is the products assigned to it that prevent the deletion. The two
        // causes have different codes.
        QCOMPARE(Recusa([&] { categorias.Excluir(porNome.value(QStringLiteral("Alimentos")).Id); }),
                 QStringLiteral("409 CATEGORIA_EM_USO"));
        // Parent 0 makes it a top-level category. Its version is still good, because the refused
        // request above did not touch it.
        const TCategoriaProduto movida =
            categorias.Atualizar(sucos.Id, {0, sucos.Descricao, true, sucos.Versao});
        QCOMPARE(movida.IdCategoriaPai, 0);
        categorias.Excluir(sucos.Id);

        const TUnidadeMedidaAcessoRemoto unidades(FSessao->ClienteHTTP(), Contexto());
        const TUnidadeMedida un = unidades.Listar(QStringLiteral("unidade"), false).first();
        // Changes the abbreviation from the one in use to another. Documents and products show it,
        // so it is fixed once the unit is used.
        QCOMPARE(Recusa([&] {
                     unidades.Atualizar(un.Id, {un.Descricao, QStringLiteral("UND"), 0, true, un.Versao});
                 }),
                 QStringLiteral("409 UNIDADE_EM_USO"));
        QCOMPARE(Recusa([&] { unidades.Excluir(un.Id); }), QStringLiteral("409 UNIDADE_EM_USO"));
        // The description can be changed and the unit deactivated even while in use. The refused
        // attempts did not raise the version, so the first one read still works.
        QCOMPARE(
            unidades.Atualizar(un.Id, {QStringLiteral("Unidades"), un.Sigla, 0, false, un.Versao}).Versao,
            un.Versao + 1);

        // The size attribute: G deleted, the last two exchanged; an option in use cannot go.
        const TProdutoAtributoAcessoRemoto atributos(FSessao->ClienteHTTP(), Contexto());
        const TProdutoAtributo tamanho = atributos.Listar(QStringLiteral("TAM"), false).first();
        // Sends the attribute's own values back as they are, so the cases below differ in the
        // options alone.
        TProdutoAtributoGravacao gravacao{tamanho.Codigo, tamanho.Descricao, true, tamanho.Versao,
                                          tamanho.Opcoes};
        gravacao.Opcoes[0].Estado = eopExcluida;
        QCOMPARE(Recusa([&] { atributos.Atualizar(tamanho.Id, gravacao); }),
                 QStringLiteral("409 OPCAO_EM_USO"));
        // Starts again from the options as read, which removes the deletion mark that was just
        // refused.
        gravacao.Opcoes = tamanho.Opcoes;
        // The list is P, M, G, GG by position, so index 2 is G. Its removal leaves a gap that the
        // next line closes by moving GG to 3.
        gravacao.Opcoes[2].Estado = eopExcluida;
        gravacao.Opcoes[3].Ordem = 3;
        gravacao.Opcoes[3].Estado = eopAlterada;
        TProdutoAtributoOpcao nova4;
        // Given in lower case to show that the server turns option codes into capitals: "xg" comes
        // back as "XG".
        nova4.Codigo = QStringLiteral("xg");
        nova4.Descricao = QStringLiteral("Extra");
        nova4.Ordem = 4;
        nova4.Ativo = true;
        nova4.Estado = eopNova;
        gravacao.Opcoes.append(nova4);
        const TProdutoAtributo salvo = atributos.Atualizar(tamanho.Id, gravacao);
        // Code and position in one text each, so a single comparison shows which option stands
        // where.
        QStringList codigos;
        for (const TProdutoAtributoOpcao &opcao : salvo.Opcoes)
            codigos.append(opcao.Codigo + QLatin1Char(':') + QString::number(opcao.Ordem));
        QCOMPARE(codigos, (QStringList{QStringLiteral("P:1"), QStringLiteral("M:2"), QStringLiteral("GG:3"),
                                       QStringLiteral("XG:4")}));
        // The same save again quotes the version from before, so it is stale although the values
        // are valid.
        QCOMPARE(Recusa([&] { atributos.Atualizar(tamanho.Id, gravacao); }),
                 QStringLiteral("409 VERSAO_DESATUALIZADA"));
        QCOMPARE(Recusa([&] { atributos.Excluir(tamanho.Id); }), QStringLiteral("409 ATRIBUTO_EM_USO"));
    }

    // The commercial registers through the client's own classes: the demo states (a channel on an inactive
    // table, a company bank in use), the banks' pages and origin rules, the channel keeping its inactive
    // table but never getting another one, and a method that takes money neither in nor out refused.
    void cadastrosComerciais()
    {
        // Goes through banks, sales channels and payment methods in that order, as the channel
        // part needs the price tables too.
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const TInstituicaoFinanceiraAcessoRemoto bancos(FSessao->ClienteHTTP(), Contexto());
        // Pages of three rows, so a full page and the mark for a further one can be checked with a
        // short list.
        const TInstituicaoFinanceiraPagina primeira = bancos.Listar(1, 3, QString(), ifsAtivas);
        QCOMPARE(primeira.Instituicoes.size(), 3);
        QVERIFY(primeira.TemProximaPagina);
        QCOMPARE(bancos.Listar(1, 200, QString(), ifsInativas).Instituicoes.size(), 1);
        QCOMPARE(bancos.Listar(1, 200, QStringLiteral("18236120"), ifsTodas)
                     .Instituicoes.first()
                     .CodigoCompensacao,
                 QStringLiteral("260"));
        // The first row is a bank that does not belong to the company. Such banks can be neither
        // changed nor deleted by it.
        const TInstituicaoFinanceira central = primeira.Instituicoes.first();
        QVERIFY(!central.DaEmpresa());
        // Just one of the two names differs. Even that is refused, with the version being right.
        QCOMPARE(Recusa([&] {
                     bancos.Atualizar(central.Id,
                                      {central.ISPB, central.CodigoCompensacao, QStringLiteral("X"),
                                       central.NomeInstituicao, true, central.Versao});
                 }),
                 QStringLiteral("409 BANCO_DO_BANCO_CENTRAL"));
        QCOMPARE(Recusa([&] { bancos.Excluir(central.Id); }), QStringLiteral("409 BANCO_DO_BANCO_CENTRAL"));
        // Belongs to the company and is in use, so it could be changed but not deleted.
        const TInstituicaoFinanceira cooperativa =
            bancos.Listar(1, 50, QStringLiteral("cooperativa regional"), ifsTodas).Instituicoes.first();
        QVERIFY(cooperativa.DaEmpresa() && cooperativa.EmUso);
        QCOMPARE(Recusa([&] { bancos.Excluir(cooperativa.Id); }), QStringLiteral("409 BANCO_EM_USO"));
        // The first value, the ISPB, may stay empty for a bank of the company's own. The server
        // marks the origin as "U" itself.
        const TInstituicaoFinanceira novo =
            bancos.Criar({QString(), QStringLiteral("999"), QStringLiteral("Banco Novo"),
                          QStringLiteral("Banco Novo S.A."), true, 0});
        QCOMPARE(novo.OrigemCadastro, QStringLiteral("U"));
        QVERIFY(novo.ISPB.isEmpty());
        // A second bank with the compensation code 999 is refused even though its names differ.
        QCOMPARE(Recusa([&] {
                     bancos.Criar({QString(), QStringLiteral("999"), QStringLiteral("Outro"),
                                   QStringLiteral("Outro"), true, 0});
                 }),
                 QStringLiteral("409 CODIGO_DUPLICADO"));
        bancos.Excluir(novo.Id);

        const TCanalVendaAcessoRemoto canais(FSessao->ClienteHTTP(), Contexto());
        const TTabelaPrecoAcessoRemoto tabelas(FSessao->ClienteHTTP(), Contexto());
        TCanalVenda feira;
        TCanalVenda loja;
        // Two separate checks and not an either-or, since nothing prevents one channel from
        // meeting both conditions.
        for (const TCanalVenda &canal : canais.Listar(QString(), false)) {
            if (canal.Descricao == QStringLiteral("Feira de verão"))
                feira = canal;
            if (canal.CanalPadrao)
                loja = canal;
        }
        QVERIFY(feira.IdTabelaPreco > 0);
        QVERIFY(!tabelas.Obter(feira.IdTabelaPreco).Ativo);
        QCOMPARE(loja.Descricao, QStringLiteral("Loja física"));
        // Copies a channel as read with just the price table chosen by the caller, so a refusal
        // can be put down to the table.
        const auto gravacao = [](const TCanalVenda &ACanal, int AIdTabela) {
            return TCanalVendaGravacao{ACanal.Descricao,
                                       ACanal.IndicadorPresencaNFe,
                                       ACanal.Intermediado,
                                       ACanal.CNPJIntermediador,
                                       ACanal.IdentificacaoIntermediador,
                                       AIdTabela,
                                       ACanal.ExigeIdExterno,
                                       ACanal.CanalPadrao,
                                       ACanal.Ativo,
                                       ACanal.Versao};
        };
        // The channel's inactive table is accepted because it is the one it already had; a page
        // can therefore save the channel without being forced to pick another.
        const TCanalVenda salva = canais.Atualizar(feira.Id, gravacao(feira, feira.IdTabelaPreco));
        QCOMPARE(salva.IdTabelaPreco, feira.IdTabelaPreco);
        QCOMPARE(salva.DescricaoTabelaPreco, QStringLiteral("Promoção de Verão"));
        // The same inactive table given to another channel is a new choice, and that is refused.
        QCOMPARE(Recusa([&] { canais.Atualizar(loja.Id, gravacao(loja, feira.IdTabelaPreco)); }),
                 QStringLiteral("422 TABELA_PRECO_INATIVA"));
        // Turns the shop channel into an intermediated one without supplying the details of the
        // intermediary, which are then required.
        TCanalVendaGravacao marketplace = gravacao(loja, 0);
        marketplace.Intermediado = true;
        QCOMPARE(Recusa([&] { canais.Atualizar(loja.Id, marketplace); }),
                 QStringLiteral("422 CAMPO_OBRIGATORIO"));

        const TFormaPagamentoAcessoRemoto formas(FSessao->ClienteHTTP(), Contexto());
        QCOMPARE(formas.Listar(QString(), true).size(), 5);
        // Both directions are false here. The second attempt sets one of the two and is accepted
        // with otherwise equal values.
        QCOMPARE(Recusa([&] {
                     formas.Criar({QStringLiteral("Vale"), QStringLiteral("C"), QStringLiteral("12"), false,
                                   false, false, true, 0});
                 }),
                 QStringLiteral("422 SENTIDO_OBRIGATORIO"));
        QCOMPARE(formas
                     .Criar({QStringLiteral("Vale"), QStringLiteral("C"), QStringLiteral("12"), false, true,
                             false, true, 0})
                     .Versao,
                 1);
    }

    // The product the stock documents offer under ADescricao, with its presentations.
    QJsonObject ProdutoEstoque(const TFamiliaEstoqueTeste &AFamilia, const QString &ADescricao)
    {
        // The search may find several products, so the row is picked by its exact description
        // afterwards.
        const QJsonArray dados =
            DadosDe(Pedir("GET", AFamilia.Rota + QStringLiteral("/opcoes-produtos?pesquisa=") +
                                     QString::fromLatin1(QUrl::toPercentEncoding(ADescricao))));
        for (const QJsonValue &produto : dados)
            if (produto.toObject().value(QStringLiteral("descricao_produto")).toString() == ADescricao)
                return produto.toObject();
        // Without a match the result is empty and the presentation ids read from it are 0.
        return {};
    }

    // Index 0 is the base presentation and 1 the box, where there is one. A position that does not
    // exist gives 0 instead of failing.
    int IdApresentacao(const QJsonObject &AProduto, int AIndice)
    {
        return AProduto.value(QStringLiteral("apresentacoes"))
            .toArray()
            .at(AIndice)
            .toObject()
            .value(QStringLiteral("id_produto_apresentacao"))
            .toInt();
    }

    // Searches the locations offered for new documents, which leaves out inactive ones. Their code
    // gives 0, as does an unknown code.
    int IdLocalEstoque(const TFamiliaEstoqueTeste &AFamilia, const QString &ACodigo)
    {
        for (const QJsonValue &local :
             DadosDe(Pedir("GET", AFamilia.Rota + QStringLiteral("/opcoes-locais"))))
            if (local.toObject().value(QStringLiteral("codigo")).toString() == ACodigo)
                return local.toObject().value(QStringLiteral("id_local_estoque")).toInt();
        return 0;
    }

    // An empty situation is sent as an empty parameter and does not filter. The page of 50 holds
    // the few documents of these tests.
    QJsonArray ListarDocumentos(const TFamiliaEstoqueTeste &AFamilia, const QString &APesquisa,
                                const QString &ASituacao)
    {
        return DadosDe(Pedir("GET", AFamilia.Rota + QStringLiteral("?pagina=1&tamanho_pagina=50&pesquisa=") +
                                        QString::fromLatin1(QUrl::toPercentEncoding(APesquisa)) +
                                        QStringLiteral("&situacao=") + ASituacao));
    }

    void documentosEstoqueIdaEVolta_data()
    {
        // A position in GFamiliasEstoque, so both families run through the same steps.
        QTest::addColumn<int>("familia");
        QTest::newRow("ajuste") << 0;
        QTest::newRow("estoque inicial") << 1;
    }

    // A document's whole road: created pending with a 64-bit id and its lines derived from the presentation,
    // listed, changed, refused at a stale version, finished, then refused any change; another one deleted.
    void documentosEstoqueIdaEVolta()
    {
        QFETCH(int, familia);
        // Differences between the families show up below in the expected number, the cost and the
        // sign of the quantity.
        const TFamiliaEstoqueTeste &f = GFamiliasEstoque.at(familia);
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);

        const QJsonArray locais = DadosDe(Pedir("GET", f.Rota + QStringLiteral("/opcoes-locais")));
        QCOMPARE(locais.size(), 2); // "09 Avarias" is inactive
        // Compares the complete set of names, so the options cannot gain a member without this
        // test noticing.
        QCOMPARE(locais.at(0).toObject().keys(),
                 (QStringList{QStringLiteral("codigo"), QStringLiteral("descricao_local_estoque"),
                              QStringLiteral("id_local_estoque")}));
        const int deposito = IdLocalEstoque(f, QStringLiteral("01"));
        QVERIFY(deposito > 0);
        const QJsonObject cafe = ProdutoEstoque(f, QStringLiteral("Café torrado e moído 500 g"));
        QCOMPARE(cafe.value(QStringLiteral("controla_lote")), QJsonValue(true));
        QCOMPARE(cafe.value(QStringLiteral("controla_validade")), QJsonValue(true));
        // The second presentation, a box of 12 base units. The factor is given with six decimals.
        const QJsonObject caixa = cafe.value(QStringLiteral("apresentacoes")).toArray().at(1).toObject();
        QCOMPARE(caixa.value(QStringLiteral("fator_conversao")).toString(), QStringLiteral("12.000000"));
        QCOMPARE(caixa.value(QStringLiteral("sigla_unidade_medida")).toString(), QStringLiteral("CX"));
        // The line dialog's product box searches by the product id.
        const QString idCafe = QString::number(cafe.value(QStringLiteral("id_produto")).toInt());
        QCOMPARE(DadosDe(Pedir("GET", f.Rota + QStringLiteral("/opcoes-produtos?pesquisa=") + idCafe)).size(),
                 1);

        // 18 + 18 = 36 base units, which fits 3 boxes of 12. The second lot lacks an expiry
        // although the product controls it.
        const QJsonArray lotes{
            LoteTeste(QStringLiteral("L1"), QStringLiteral("18"), QStringLiteral("2027-05")),
            LoteTeste(QStringLiteral("L2"), QStringLiteral("18.000000"), QJsonValue::Null)};
        // Moves the clock away from the start, so the creation instant checked below cannot be
        // confused with the time of the login.
        Avancar(60);
        const QString agora = TextoInstanteUtc(Agora());
        const THTTPResposta criado = Pedir(
            "POST", f.Rota,
            CorpoEstoqueTeste(f, deposito, QStringLiteral("Conferência de teste"),
                              {LinhaEstoqueTeste(IdApresentacao(cafe, 1), f.Quantidade, f.Custo, lotes)}));
        QCOMPARE(StatusECodigo(criado), QStringLiteral("422 LOTE_INVALIDO")); // L2 has no expiry
        // The same lots with the missing expiry filled in, once as a month and once as a day, both
        // of which are accepted.
        const QJsonArray lotesValidos{
            LoteTeste(QStringLiteral("L1"), QStringLiteral("18"), QStringLiteral("2027-05")),
            LoteTeste(QStringLiteral("L2"), QStringLiteral("18.000000"), QStringLiteral("2027-06-30"))};
        const QJsonArray itens{
            LinhaEstoqueTeste(IdApresentacao(cafe, 1), f.Quantidade, f.Custo, lotesValidos)};
        const THTTPResposta novo = Pedir(
            "POST", f.Rota, CorpoEstoqueTeste(f, deposito, QStringLiteral("Conferência de teste"), itens));
        QCOMPARE(StatusECodigo(novo), QStringLiteral("201"));
        const QJsonObject documento = ObjetoDe(novo);
        // The first id given out after the demo's. It is above the 32-bit range on purpose, and
        // the refused attempt before did not use it up.
        QCOMPARE(documento.value(f.CampoId).toInteger(), qint64(3000000001));
        QVERIFY(
            GUUID.match(documento.value(QStringLiteral("uuid_") + f.CampoId.mid(3)).toString()).hasMatch());
        // The demo has two adjustments and three initial stocks, so the numbers continue with 3
        // and 4.
        QCOMPARE(documento.value(f.CampoNumero).toInteger(),
                 qint64(familia == 0 ? 3 : 4)); // after the demo's
        QCOMPARE(documento.value(QStringLiteral("situacao")).toString(), QStringLiteral("P"));
        QCOMPARE(documento.value(QStringLiteral("versao")).toInteger(), qint64(1));
        QCOMPARE(documento.value(QStringLiteral("id_empresa")).toInt(), 1);
        QCOMPARE(documento.value(QStringLiteral("id_unidade_operacional")).toInt(), 101);
        QCOMPARE(documento.value(QStringLiteral("codigo_local_estoque")).toString(), QStringLiteral("01"));
        // The instant was sent with milliseconds and comes back without them when they are zero.
        QCOMPARE(documento.value(QStringLiteral("ocorrido_em_utc")).toString(),
                 QStringLiteral("2026-12-10T11:30:00Z"));
        QCOMPARE(documento.value(QStringLiteral("nome_usuario_criacao")).toString(),
                 QStringLiteral("Administrador do Sistema"));
        QCOMPARE(documento.value(QStringLiteral("criado_em_utc")).toString(), agora);
        // Null and not absent: the members are there from the beginning and get their values when
        // the document is finished.
        QCOMPARE(documento.value(QStringLiteral("id_usuario_finalizacao")), QJsonValue(QJsonValue::Null));
        QCOMPARE(documento.value(QStringLiteral("nome_usuario_finalizacao")).toString(), QString());
        QCOMPARE(documento.value(QStringLiteral("finalizado_em_utc")), QJsonValue(QJsonValue::Null));
        // The request gave just the presentation, quantity, cost and lots. Product, codes, unit
        // and factor in this line were filled in by the server.
        const QJsonObject linha = documento.value(QStringLiteral("itens")).toArray().at(0).toObject();
        QCOMPARE(linha.value(QStringLiteral("sequencia")).toInt(), 1);
        QCOMPARE(linha.value(QStringLiteral("id_produto")), cafe.value(QStringLiteral("id_produto")));
        QCOMPARE(linha.value(QStringLiteral("codigo_interno")), cafe.value(QStringLiteral("codigo_interno")));
        QCOMPARE(linha.value(QStringLiteral("descricao_apresentacao")).toString(),
                 QStringLiteral("Caixa com 12"));
        QCOMPARE(linha.value(QStringLiteral("casas_decimais_quantidade")).toInt(), 0);
        QCOMPARE(linha.value(QStringLiteral("fator_conversao")).toString(), QStringLiteral("12.000000"));
        // Quantities come back with six decimals, and the adjustment keeps its sign: "-3.000000".
        QCOMPARE(linha.value(QStringLiteral("quantidade_apresentacao")).toString(),
                 f.Quantidade + QStringLiteral(".000000"));
        // Costs come back with eight decimals. The adjustment's null must stay null and not turn
        // into zero.
        QCOMPARE(linha.value(QStringLiteral("custo_apresentacao")),
                 familia == 0 ? QJsonValue(QJsonValue::Null) : QJsonValue(QStringLiteral("96.50000000")));
        const QJsonArray lotesLidos = linha.value(QStringLiteral("lotes")).toArray();
        QCOMPARE(lotesLidos.size(), 2);
        // The lot was named by its code alone; the server found or registered it and answers its
        // id.
        QVERIFY(lotesLidos.at(0).toObject().value(QStringLiteral("id_produto_lote")).toInteger() > 0);
        // An expiry given as a month stays a month and is not filled up to a day.
        QCOMPARE(lotesLidos.at(0).toObject().value(QStringLiteral("valido_ate")).toString(),
                 QStringLiteral("2027-05"));
        QCOMPARE(lotesLidos.at(0).toObject().value(QStringLiteral("fabricado_em")),
                 QJsonValue(QJsonValue::Null));
        QCOMPARE(lotesLidos.at(1).toObject().value(QStringLiteral("quantidade_base")).toString(),
                 QStringLiteral("18.000000"));
        QCOMPARE(linha.value(QStringLiteral("series")).toArray().size(), 0);

        const QString caminho = f.Rota + QStringLiteral("/3000000001");
        // A later read must equal the answer to the creation in all its members.
        QCOMPARE(ObjetoDe(Pedir("GET", caminho)), documento);
        const QJsonArray pendentes = ListarDocumentos(f, QStringLiteral("conferência"), QStringLiteral("P"));
        QCOMPARE(pendentes.size(), 1);
        const QJsonObject linhaLista = pendentes.at(0).toObject();
        QCOMPARE(linhaLista.value(f.CampoId).toInteger(), qint64(3000000001));
        QCOMPARE(linhaLista.value(QStringLiteral("quantidade_itens")).toInt(), 1);
        QCOMPARE(linhaLista.value(QStringLiteral("descricao_local_estoque")).toString(),
                 QStringLiteral("Depósito principal"));
        // Finds the document by the description of its location, without the accent. With no
        // situation given, the row is the same as with "P".
        QCOMPARE(ListarDocumentos(f, QStringLiteral("deposito principal"), QString()).at(0).toObject(),
                 linhaLista);
        // The text matches but the situation does not, so both filters have to hold.
        QCOMPARE(ListarDocumentos(f, QStringLiteral("conferência"), QStringLiteral("F")).size(), 0);
        QCOMPARE(StatusECodigo(Pedir("GET", f.Rota + QStringLiteral("?situacao=X"))),
                 QStringLiteral("400 REQUISICAO_INVALIDA"));

        // Changed at the version read; the same change again comes too late, and so does a deletion.
        Avancar(60);
        // Quotes version 1 and also moves the document to the other location, which a pending
        // document allows.
        const THTTPResposta alterado =
            Pedir("PUT", caminho,
                  CorpoEstoqueTeste(f, IdLocalEstoque(f, QStringLiteral("02")),
                                    QStringLiteral("Conferência revista"), itens, 1));
        QCOMPARE(StatusECodigo(alterado), QStringLiteral("200"));
        QCOMPARE(ObjetoDe(alterado).value(QStringLiteral("versao")).toInteger(), qint64(2));
        // The change has an instant of its own, 60 seconds later, while that of the creation
        // stays.
        QCOMPARE(ObjetoDe(alterado).value(QStringLiteral("alterado_em_utc")).toString(),
                 TextoInstanteUtc(Agora()));
        QCOMPARE(ObjetoDe(alterado).value(QStringLiteral("criado_em_utc")).toString(), agora);
        QCOMPARE(StatusECodigo(Pedir("PUT", caminho,
                                     CorpoEstoqueTeste(f, deposito, QStringLiteral("Atrasada"), itens, 1))),
                 QStringLiteral("409 VERSAO_DESATUALIZADA"));
        QCOMPARE(StatusECodigo(Pedir("DELETE", caminho + QStringLiteral("?versao=1"))),
                 QStringLiteral("409 VERSAO_DESATUALIZADA"));
        // A deletion has no body, so the version is a parameter. Without it the request is
        // malformed, not stale.
        QCOMPARE(StatusECodigo(Pedir("DELETE", caminho)), QStringLiteral("400 REQUISICAO_INVALIDA"));
        // After three refused requests the document is still as the accepted change left it.
        QCOMPARE(ObjetoDe(Pedir("GET", caminho)), ObjetoDe(alterado));

        // Finished at the version read: the finishing user and instant, then no change, deletion or second
        // finish.
        QCOMPARE(StatusECodigo(
                     Pedir("POST", caminho + QStringLiteral("/finalizar"), QStringLiteral("{\"versao\":1}"))),
                 QStringLiteral("409 VERSAO_DESATUALIZADA"));
        Avancar(60);
        const THTTPResposta finalizado =
            Pedir("POST", caminho + QStringLiteral("/finalizar"), QStringLiteral("{\"versao\":2}"));
        QCOMPARE(StatusECodigo(finalizado), QStringLiteral("200"));
        // The answer to the action is the whole document, with version 3, the user and the instant
        // of finishing.
        const QJsonObject fechado = ObjetoDe(finalizado);
        QCOMPARE(fechado.value(QStringLiteral("situacao")).toString(), QStringLiteral("F"));
        QCOMPARE(fechado.value(QStringLiteral("versao")).toInteger(), qint64(3));
        QCOMPARE(fechado.value(QStringLiteral("id_usuario_finalizacao")).toInt(), 1);
        QCOMPARE(fechado.value(QStringLiteral("nome_usuario_finalizacao")).toString(),
                 QStringLiteral("Administrador do Sistema"));
        QCOMPARE(fechado.value(QStringLiteral("finalizado_em_utc")).toString(), TextoInstanteUtc(Agora()));
        // Quotes the right version, 3, so the refusal comes from the situation and not from a
        // conflict. The two requests after it do the same.
        QCOMPARE(StatusECodigo(Pedir("PUT", caminho,
                                     CorpoEstoqueTeste(f, deposito, QStringLiteral("Depois"), itens, 3))),
                 QStringLiteral("409 DOCUMENTO_FINALIZADO"));
        QCOMPARE(StatusECodigo(Pedir("DELETE", caminho + QStringLiteral("?versao=3"))),
                 QStringLiteral("409 DOCUMENTO_FINALIZADO"));
        QCOMPARE(StatusECodigo(
                     Pedir("POST", caminho + QStringLiteral("/finalizar"), QStringLiteral("{\"versao\":3}"))),
                 QStringLiteral("409 DOCUMENTO_FINALIZADO"));
        QCOMPARE(ListarDocumentos(f, QStringLiteral("revista"), QStringLiteral("F")).size(), 1);

        // A pending document is deleted at its version; another unit does not see the finished one.
        const THTTPResposta outro =
            Pedir("POST", f.Rota, CorpoEstoqueTeste(f, deposito, QStringLiteral("Para excluir"), {}));
        // The next id in sequence. A document may be stored without lines while it is pending.
        QCOMPARE(ObjetoDe(outro).value(f.CampoId).toInteger(), qint64(3000000002));
        // Lines are required at finishing, since a document without them would move no stock.
        QCOMPARE(StatusECodigo(Pedir("POST", f.Rota + QStringLiteral("/3000000002/finalizar"),
                                     QStringLiteral("{\"versao\":1}"))),
                 QStringLiteral("422 DOCUMENTO_SEM_ITENS"));
        QCOMPARE(StatusECodigo(Pedir("DELETE", f.Rota + QStringLiteral("/3000000002?versao=1"))),
                 QStringLiteral("204"));
        QCOMPARE(StatusECodigo(Pedir("GET", f.Rota + QStringLiteral("/3000000002"))),
                 QStringLiteral("404 REGISTRO_NAO_ENCONTRADO"));
        FSessao->SelecionarContextoAcesso(Empresa(1), Unidade(102));
        // The unit belongs to the same company, yet the document is not found there: stock
        // documents belong to a unit, unlike the registers.
        QCOMPARE(StatusECodigo(Pedir("GET", caminho)), QStringLiteral("404 REGISTRO_NAO_ENCONTRADO"));
        QCOMPARE(ListarDocumentos(f, QString(), QString()).size(), 0);
    }

    void documentosEstoqueRecusados_data()
    {
        QTest::addColumn<int>("familia");
        QTest::addColumn<QString>("produto");
        // Position in the product's presentations, 0 for the base and 1 for the box, resolved to
        // an id in the test.
        QTest::addColumn<int>("apresentacao");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QJsonValue>("custo");
        QTest::addColumn<QJsonArray>("lotes");
        QTest::addColumn<QJsonArray>("series");
        // Rules of the line have 422 with a code of their own, so each row shows which rule
        // stopped it.
        QTest::addColumn<QString>("esperado");

        const QString cafe = QStringLiteral("Café torrado e moído 500 g");
        const QString acucar = QStringLiteral("Açúcar cristal a granel");
        const QString furadeira = QStringLiteral("Furadeira de impacto 650 W");
        const QString medidor = QStringLiteral("Medidor de glicose digital");
        const QJsonValue semCusto = QJsonValue::Null;
        const QJsonValue custo = QStringLiteral("10");
        const QJsonValue validade = QStringLiteral("2027-05");
        // An empty lot code is used for products whose serial numbers stand alone.
        const auto serie = [](const char *ANumero, const char *ALote) {
            return QJsonObject{{QStringLiteral("numero_serie"), QString::fromLatin1(ANumero)},
                               {QStringLiteral("codigo_lote"), QString::fromLatin1(ALote)}};
        };
        QTest::newRow("ajuste de quantidade zero")
            << 0 << acucar << 0 << QStringLiteral("0") << semCusto << QJsonArray() << QJsonArray()
            << QStringLiteral("422 QUANTIDADE_INVALIDA");
        QTest::newRow("estoque inicial negativo")
            << 1 << acucar << 0 << QStringLiteral("-1") << custo << QJsonArray() << QJsonArray()
            << QStringLiteral("422 QUANTIDADE_INVALIDA");
        // The sugar is measured in kilos with three decimals, so a fourth one is refused and not
        // rounded.
        QTest::newRow("mais casas que a unidade")
            << 0 << acucar << 0 << QStringLiteral("1.2345") << semCusto << QJsonArray() << QJsonArray()
            << QStringLiteral("422 QUANTIDADE_INVALIDA");
        QTest::newRow("estoque inicial sem custo")
            << 1 << acucar << 0 << QStringLiteral("1") << semCusto << QJsonArray() << QJsonArray()
            << QStringLiteral("422 CUSTO_OBRIGATORIO");
        // 18 + 17.999999 = 35.999999, one millionth short of the 36 needed. The sum has to fit
        // exactly, with no tolerance.
        QTest::newRow("lotes que não somam a quantidade")
            << 0 << cafe << 1 << QStringLiteral("-3") << semCusto
            << QJsonArray{LoteTeste(QStringLiteral("L1"), QStringLiteral("18"), validade),
                          LoteTeste(QStringLiteral("L2"), QStringLiteral("17.999999"), validade)}
            << QJsonArray() << QStringLiteral("422 LOTES_DIVERGENTES");
        // The value is exactly 1, but it is written with seven decimals. The form is checked
        // before the value, hence the different code.
        QTest::newRow("lote com mais de 6 casas")
            << 0 << cafe << 0 << QStringLiteral("-1") << semCusto
            << QJsonArray{LoteTeste(QStringLiteral("L1"), QStringLiteral("1.0000000"), validade)}
            << QJsonArray() << QStringLiteral("422 CAMPO_INVALIDO");
        QTest::newRow("sem lote") << 1 << cafe << 0 << QStringLiteral("1") << custo << QJsonArray()
                                  << QJsonArray() << QStringLiteral("422 LOTE_OBRIGATORIO");
        // The product does not control lots, so naming one is an error instead of being ignored.
        QTest::newRow("lote em produto sem lote")
            << 1 << acucar << 0 << QStringLiteral("1") << custo
            << QJsonArray{LoteTeste(QStringLiteral("L1"), QStringLiteral("1"), validade)} << QJsonArray()
            << QStringLiteral("422 LOTE_NAO_CONTROLADO");
        // There is no month 13. The text is taken apart as a date and not just compared with a
        // pattern of digits.
        QTest::newRow("validade que não é data")
            << 1 << cafe << 0 << QStringLiteral("1") << custo
            << QJsonArray{LoteTeste(QStringLiteral("L1"), QStringLiteral("1"), QStringLiteral("2027-13"))}
            << QJsonArray() << QStringLiteral("422 LOTE_INVALIDO");
        // Two pieces need two serial numbers, and just one is given.
        QTest::newRow("séries a menos")
            << 1 << furadeira << 0 << QStringLiteral("2") << custo << QJsonArray()
            << QJsonArray{serie("S1", "")} << QStringLiteral("422 SERIES_DIVERGENTES");
        QTest::newRow("série repetida")
            << 1 << furadeira << 0 << QStringLiteral("2") << custo << QJsonArray()
            << QJsonArray{serie("S1", ""), serie("S1", "")} << QStringLiteral("422 SERIE_INVALIDA");
        // A product with both controls ties each serial number to a lot, and "OUTRO" is not among
        // the lots of the line.
        QTest::newRow("série fora dos lotes")
            << 1 << medidor << 0 << QStringLiteral("1") << custo
            << QJsonArray{LoteTeste(QStringLiteral("GL"), QStringLiteral("1"), validade)}
            << QJsonArray{serie("S1", "OUTRO")} << QStringLiteral("422 SERIE_INVALIDA");
    }

    // What the API checks of a line before storing anything: the family's quantity and cost rules, the
    // unit's decimals, lots summing exactly to the base quantity, serial numbers one per base unit.
    void documentosEstoqueRecusados()
    {
        QFETCH(int, familia);
        QFETCH(QString, produto);
        QFETCH(int, apresentacao);
        QFETCH(QString, quantidade);
        QFETCH(QJsonValue, custo);
        QFETCH(QJsonArray, lotes);
        QFETCH(QJsonArray, series);
        QFETCH(QString, esperado);
        const TFamiliaEstoqueTeste &f = GFamiliasEstoque.at(familia);
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        // Counted before the attempt, because the demo already has documents of both families.
        const int quantidadeAntes = ListarDocumentos(f, QString(), QString()).size();

        // Rows name products by description, and the ids are looked up here, when the simulator is
        // running.
        const QJsonArray itens{LinhaEstoqueTeste(IdApresentacao(ProdutoEstoque(f, produto), apresentacao),
                                                 quantidade, custo, lotes, series)};
        const THTTPResposta recusado = Pedir(
            "POST", f.Rota,
            CorpoEstoqueTeste(f, IdLocalEstoque(f, QStringLiteral("01")), QStringLiteral("Teste"), itens));
        QCOMPARE(StatusECodigo(recusado), esperado);
        QVERIFY(!MensagemErro(recusado).isEmpty());
        // The refused document must not have been stored in part, for example without its faulty
        // line.
        QCOMPARE(ListarDocumentos(f, QString(), QString()).size(), quantidadeAntes);
    }

    // A generated initial stock of thousands of lines is one pending document of the default unit, listed
    // with its count and read whole, each line as the server answers one.
    void estoqueInicialGerado()
    {
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        // Generated straight in the simulator's state, as sending 2000 lines by request would test
        // something else. The function returns the id of the new document.
        const qint64 id = FSimulador->ComEstado(
            [](TEstadoSimulador &AEstado) { return GerarEstoqueInicialSimulado(AEstado, 2000); });
        const QJsonObject documento = ObjetoDe(Pedir("GET", QStringLiteral("/estoques-iniciais/%1").arg(id)));
        QCOMPARE(documento.value(QStringLiteral("situacao")).toString(), QStringLiteral("P"));
        const QJsonArray itens = documento.value(QStringLiteral("itens")).toArray();
        QCOMPARE(itens.size(), 2000);
        const QJsonObject ultimo = itens.last().toObject();
        // The last line carries the last number, so the lines are complete and in order.
        QCOMPARE(ultimo.value(QStringLiteral("descricao_produto")).toString(),
                 QStringLiteral("Produto gerado 02000"));
        QCOMPARE(ultimo.value(QStringLiteral("quantidade_apresentacao")).toString(),
                 QStringLiteral("500.000000"));
        const QJsonArray lista =
            ListarDocumentos(GFamiliasEstoque.at(1), QStringLiteral("gerada"), QString());
        // One document and not several parts, found by a word in its text.
        QCOMPARE(lista.size(), 1);
        QCOMPARE(lista.at(0).toObject().value(QStringLiteral("quantidade_itens")).toInt(), 2000);
    }

    // A generated sale is a pending consumer sale of the default unit whose every line is a product of its
    // own at its default-table price, each also priced, lower, in the second table the context offers.
    void vendaGerada()
    {
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        // Three lines are enough to compare products and prices, and the name given here comes
        // back as the consumer.
        const qint64 id = FSimulador->ComEstado(
            [](TEstadoSimulador &AEstado) { return GerarVendaSimulada(AEstado, 3, "Bancada"); });
        const QJsonObject venda = ObjetoDe(Pedir("GET", QStringLiteral("/vendas/%1").arg(id)));
        QCOMPARE(venda.value(QStringLiteral("situacao")).toString(), QStringLiteral("P"));
        QCOMPARE(
            venda.value(QStringLiteral("consumidor")).toObject().value(QStringLiteral("nome")).toString(),
            QStringLiteral("Bancada"));
        const QJsonArray itens = venda.value(QStringLiteral("itens")).toArray();
        QCOMPARE(itens.size(), 3);

        const QJsonArray tabelas = ObjetoDe(Pedir("GET", QStringLiteral("/vendas/contexto")))
                                       .value(QStringLiteral("tabelas_preco"))
                                       .toArray();
        // Verified before the second element is read, so a missing table is reported as such.
        QVERIFY(tabelas.size() >= 2);
        const int segunda = tabelas.at(1).toObject().value(QStringLiteral("id_tabela_preco")).toInt();
        QSet<int> produtos;
        for (const QJsonValue &valor : itens) {
            const QJsonObject item = valor.toObject();
            const int produto = item.value(QStringLiteral("id_produto")).toInt();
            produtos.insert(produto);
            // The sale was generated without discounts, so the price sold equals the table price
            // in each line.
            QCOMPARE(item.value(QStringLiteral("preco_vendido")).toString(),
                     item.value(QStringLiteral("preco_tabela")).toString());
            // Asks for the same product with the second table, the way the sales screen does when
            // the table is changed.
            const QJsonArray dados =
                ObjetoDe(Pedir("GET", QStringLiteral("/vendas/opcoes-produtos?id_produto=%1"
                                                     "&id_tabela_preco=%2")
                                          .arg(produto)
                                          .arg(segunda)))
                    .value(QStringLiteral("dados"))
                    .toArray();
            QCOMPARE(dados.size(), 1);
            const QJsonObject apresentacao =
                dados.at(0).toObject().value(QStringLiteral("apresentacoes")).toArray().at(0).toObject();
            const double tabela = item.value(QStringLiteral("preco_tabela")).toString().toDouble();
            // The second table is expected to be ten per cent cheaper: 10.00 becomes 9.00.
            // QCOMPARE on doubles allows for the tiny error of the multiplication.
            QCOMPARE(apresentacao.value(QStringLiteral("preco_venda")).toString().toDouble(), tabela * 0.9);
        }
        // Three different products; a repeated one would make the set smaller.
        QCOMPARE(produtos.size(), 3);
    }

    // The demo's documents, the location rules and who may do what.
    // The unit's locations with their types: the situation and search filters, a location created with its
    // code in upper case, made main (the former main one loses the flag and gains a version), changed with
    // the version read only, and deleted unless a stock document names it.
    void locaisEstoqueIdaEVolta()
    {
        using namespace Qt::Literals::StringLiterals;
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        // Shows code and type together, so filter results can be compared as short texts such as
        // "01 Depósito".
        const auto codigos = [](const QJsonArray &ALocais) {
            QStringList lista;
            for (const QJsonValue &local : ALocais)
                lista.append(
                    local.toObject().value(QStringLiteral("codigo")).toString() + QLatin1Char(' ') +
                    local.toObject().value(QStringLiteral("descricao_tipo_local_estoque")).toString());
            return lista;
        };
        // The situation is 0 for the whole list, 1 for active and 2 for inactive locations, as the
        // expectations below show. Other values are refused.
        const auto listar = [&](int ASituacao, const QString &APesquisa) {
            return DadosDe(Pedir("GET", QStringLiteral("/locais-estoque?situacao=%1&pesquisa=%2")
                                            .arg(ASituacao)
                                            .arg(QString::fromLatin1(QUrl::toPercentEncoding(APesquisa)))));
        };
        const QJsonArray todos = listar(0, QString());
        QCOMPARE(codigos(todos), (QStringList{u"01 Depósito"_s, u"02 Loja"_s, u"09 Quarentena"_s}));
        QCOMPARE(
            todos.at(0).toObject().keys(),
            (QStringList{u"ativo"_s, u"codigo"_s, u"descricao_local_estoque"_s,
                         u"descricao_tipo_local_estoque"_s, u"id_local_estoque"_s, u"id_tipo_local_estoque"_s,
                         u"permite_venda"_s, u"principal"_s, u"uuid_local_estoque"_s, u"versao"_s}));
        QCOMPARE(codigos(listar(1, QString())), (QStringList{u"01 Depósito"_s, u"02 Loja"_s}));
        QCOMPARE(codigos(listar(2, QString())), (QStringList{u"09 Quarentena"_s}));
        // Found by something other than its code, without regard to capitals; the next line
        // searches by the code.
        QCOMPARE(codigos(listar(0, u"AREA"_s)), (QStringList{u"02 Loja"_s}));
        QCOMPARE(codigos(listar(0, u"09"_s)), (QStringList{u"09 Quarentena"_s}));
        QCOMPARE(StatusECodigo(Pedir("GET", u"/locais-estoque?situacao=3&pesquisa="_s)),
                 u"400 REQUISICAO_INVALIDA"_s);

        // The types are looked up by description with the inactive ones included, as the second
        // one is inactive and needed for a refusal.
        int idLoja = 0;
        int idQuarentena = 0;
        for (const QJsonValue &tipo :
             DadosDe(Pedir("GET", u"/tipos-local-estoque?somente_ativos=false&pesquisa="_s))) {
            const QString descricao = tipo.toObject().value(u"descricao_tipo_local_estoque"_s).toString();
            const int id = tipo.toObject().value(u"id_tipo_local_estoque"_s).toInt();
            if (descricao == u"Loja"_s)
                idLoja = id;
            if (descricao == u"Quarentena"_s)
                idQuarentena = id;
        }
        // A type a location holds is not deleted; a type no location holds is.
        const THTTPResposta tipoEmUso = Pedir("DELETE", u"/tipos-local-estoque/"_s + QString::number(idLoja));
        QCOMPARE(StatusECodigo(tipoEmUso), u"409 CADASTRO_EM_USO"_s);
        QCOMPARE(
            MensagemErro(tipoEmUso),
            u"O tipo de local de estoque é usado pelo local \"02\" e não pode ser excluído. Inative-o."_s);
        const auto corpo = [](const QString &ACodigo, int ATipo, bool APrincipal, bool AAtivo,
                              qint64 AVersao) {
            // The two flags go in with one call, which fills %3 and %4 together. The version sent
            // for a new location is 0.
            return QStringLiteral(
                       "{\"codigo\":\"%1\",\"descricao_local_estoque\":\"Vitrine\",\"id_tipo_local_estoque\":"
                       "%2,\"principal\":%3,\"permite_venda\":true,\"ativo\":%4,\"versao\":%5}")
                .arg(ACodigo)
                .arg(ATipo)
                .arg(APrincipal ? u"true"_s : u"false"_s, AAtivo ? u"true"_s : u"false"_s)
                .arg(AVersao);
        };
        QCOMPARE(StatusECodigo(Pedir("POST", u"/locais-estoque"_s, corpo(u"02"_s, idLoja, false, true, 0))),
                 u"409 CODIGO_DUPLICADO"_s);
        // The type exists but is inactive. Location 09 may keep it from before, while a new
        // location cannot take it.
        QCOMPARE(
            StatusECodigo(Pedir("POST", u"/locais-estoque"_s, corpo(u"v1"_s, idQuarentena, false, true, 0))),
            u"422 TIPO_LOCAL_ESTOQUE_INVALIDO"_s);
        // The main location has to be active, the same rule the default records follow.
        QCOMPARE(StatusECodigo(Pedir("POST", u"/locais-estoque"_s, corpo(u"v1"_s, idLoja, true, false, 0))),
                 u"422 LOCAL_PRINCIPAL_INATIVO"_s);
        // The code is sent with blanks and in lower case and must be stored as "V1".
        const THTTPResposta criado =
            Pedir("POST", u"/locais-estoque"_s, corpo(u" v1 "_s, idLoja, false, true, 0));
        QCOMPARE(StatusECodigo(criado), u"201"_s);
        const QJsonObject novo = ObjetoDe(criado);
        QCOMPARE(novo.value(u"codigo"_s).toString(), u"V1"_s);
        QCOMPARE(novo.value(u"descricao_tipo_local_estoque"_s).toString(), u"Loja"_s);
        QCOMPARE(novo.value(u"versao"_s).toInteger(), qint64(1));
        const QString caminho =
            u"/locais-estoque/"_s + QString::number(novo.value(u"id_local_estoque"_s).toInt());
        // The comparison for duplicates uses the stored form of the code.
        QCOMPARE(StatusECodigo(Pedir("POST", u"/locais-estoque"_s, corpo(u"V1"_s, idLoja, false, true, 0))),
                 u"409 CODIGO_DUPLICADO"_s);

        QCOMPARE(StatusECodigo(Pedir("PUT", caminho, corpo(u"V1"_s, idLoja, true, true, 7))),
                 u"409 VERSAO_DESATUALIZADA"_s);
        // Version 1 becomes 2 with the change that makes it the main location.
        const QJsonObject principal = ObjetoDe(Pedir("PUT", caminho, corpo(u"V1"_s, idLoja, true, true, 1)));
        QCOMPARE(principal.value(u"principal"_s).toBool(), true);
        QCOMPARE(principal.value(u"versao"_s).toInteger(), qint64(2));
        // The former main location was not part of the request. It lost its flag in the same step,
        // and its version went up so that older copies of it are recognised.
        const QJsonObject antigo = listar(0, u"01"_s).at(0).toObject();
        QCOMPARE(antigo.value(u"principal"_s).toBool(), false);
        QCOMPARE(antigo.value(u"versao"_s).toInteger(), qint64(2));

        const QString caminhoAntigo =
            u"/locais-estoque/"_s + QString::number(antigo.value(u"id_local_estoque"_s).toInt());
        // The demo's documents name this location, so it has to stay.
        const THTTPResposta emUso = Pedir("DELETE", caminhoAntigo);
        QCOMPARE(StatusECodigo(emUso), u"409 LOCAL_ESTOQUE_EM_USO"_s);
        QVERIFY(MensagemErro(emUso).contains(u"documentos de estoque"_s));
        // No document names the new location, so it goes although it is the main one at this
        // moment.
        QCOMPARE(StatusECodigo(Pedir("DELETE", caminho)), u"204"_s);
        QCOMPARE(StatusECodigo(Pedir("GET", caminho)), u"404 REGISTRO_NAO_ENCONTRADO"_s);

        // Another unit does not see this unit's locations.
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 102);
        QCOMPARE(StatusECodigo(Pedir("GET", caminhoAntigo)), u"404 REGISTRO_NAO_ENCONTRADO"_s);
    }

    void documentosEstoqueDemonstracao()
    {
        // The demo's instants count from this fixed point, not from the current time. If it moved,
        // the dates expected below would no longer fit.
        QCOMPARE(QString::fromStdString(TextoInstanteUtcSimulador(InstanteDemonstracaoSimulador())),
                 QStringLiteral("2026-12-10T11:30:00Z"));
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const TFamiliaEstoqueTeste &ajuste = GFamiliasEstoque.at(0);
        const TFamiliaEstoqueTeste &inicial = GFamiliasEstoque.at(1);
        const QJsonArray ajustes = ListarDocumentos(ajuste, QString(), QString());
        QCOMPARE(ajustes.size(), 2);
        // The newest document comes first: the pending adjustment before the finished one.
        QCOMPARE(ajustes.at(0).toObject().value(QStringLiteral("situacao")).toString(), QStringLiteral("P"));
        QCOMPARE(ajustes.at(1).toObject().value(QStringLiteral("situacao")).toString(), QStringLiteral("F"));
        // Demo ids start at 2900000001, below the 3000000001 from which new ones are given, which
        // is how other helpers tell them apart.
        QCOMPARE(ajustes.at(1).toObject().value(ajuste.CampoId).toInteger(), qint64(2900000001));
        QCOMPARE(ajustes.at(1).toObject().value(QStringLiteral("ocorrido_em_utc")).toString(),
                 QStringLiteral("2026-12-05T11:30:00Z"));
        const QJsonArray iniciais = ListarDocumentos(inicial, QString(), QString());
        QCOMPARE(iniciais.size(), 3);
        QCOMPARE(ListarDocumentos(inicial, QString(), QStringLiteral("F")).size(), 2);
        // A finished document keeps its location after the location was deactivated; new ones may not use it.
        const QJsonArray avarias = ListarDocumentos(inicial, QStringLiteral("avarias"), QString());
        QCOMPARE(avarias.size(), 1);
        // The id is taken from the finished document, because the options no longer offer the
        // inactive location.
        const int idAvarias = avarias.at(0).toObject().value(QStringLiteral("id_local_estoque")).toInt();
        QCOMPARE(StatusECodigo(Pedir("POST", ajuste.Rota,
                                     CorpoEstoqueTeste(ajuste, idAvarias, QStringLiteral("Teste"), {}))),
                 QStringLiteral("422 LOCAL_ESTOQUE_INVALIDO"));
        // The adjustment needs a reason, and one made of blanks counts as missing.
        QCOMPARE(StatusECodigo(Pedir("POST", ajuste.Rota,
                                     CorpoEstoqueTeste(ajuste, IdLocalEstoque(ajuste, QStringLiteral("01")),
                                                       QStringLiteral("  "), {}))),
                 QStringLiteral("422 CAMPO_OBRIGATORIO"));
        const QJsonObject furadeira = ProdutoEstoque(inicial, QStringLiteral("Furadeira de impacto 650 W"));
        QCOMPARE(furadeira.value(QStringLiteral("controla_numero_serie")), QJsonValue(true));
        QCOMPARE(furadeira.value(QStringLiteral("controla_lote")), QJsonValue(false));
        const QJsonObject medidor = ProdutoEstoque(inicial, QStringLiteral("Medidor de glicose digital"));
        // This product has both controls, which the serial-number cases of
        // documentosEstoqueRecusados need.
        QVERIFY(medidor.value(QStringLiteral("controla_numero_serie")).toBool() &&
                medidor.value(QStringLiteral("controla_lote")).toBool());
        const QJsonObject acucar = ProdutoEstoque(inicial, QStringLiteral("Açúcar cristal a granel"));
        QCOMPARE(acucar.value(QStringLiteral("apresentacoes"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .value(QStringLiteral("casas_decimais_quantidade"))
                     .toInt(),
                 3);

        // The operator records and changes adjustments, and is refused deleting and finishing them and
        // recording initial stock.
        FSessao.reset();
        // A fresh simulator holds the same demo again, so the ids read before still fit, and
        // changes made as administrator are gone. The old session had to go first, as it was
        // connected to the simulator replaced here.
        IniciarSimulador(0);
        EntrarComContexto(QStringLiteral("operador"), QStringLiteral("operador123"), 1, 101);
        const QString pendente = ajuste.Rota + QLatin1Char('/') +
                                 QString::number(ajustes.at(0).toObject().value(ajuste.CampoId).toInteger());
        QCOMPARE(StatusECodigo(Pedir("GET", pendente)), QStringLiteral("200"));
        // The version is right, so the missing right is the one reason for the refusal. The same
        // goes for the deletion.
        QCOMPARE(StatusECodigo(Pedir("POST", pendente + QStringLiteral("/finalizar"),
                                     QStringLiteral("{\"versao\":1}"))),
                 QStringLiteral("403 PERMISSAO_NEGADA"));
        QCOMPARE(StatusECodigo(Pedir("DELETE", pendente + QStringLiteral("?versao=1"))),
                 QStringLiteral("403 PERMISSAO_NEGADA"));
        QCOMPARE(StatusECodigo(Pedir("POST", ajuste.Rota,
                                     CorpoEstoqueTeste(ajuste, IdLocalEstoque(ajuste, QStringLiteral("01")),
                                                       QStringLiteral("Do operador"), {}))),
                 QStringLiteral("201"));
        // Reading initial stock is allowed while recording it below is refused, since each action
        // has its own right.
        QCOMPARE(StatusECodigo(Pedir("GET", inicial.Rota + QStringLiteral("?pagina=1&tamanho_pagina=50"))),
                 QStringLiteral("200"));
        QCOMPARE(StatusECodigo(Pedir("POST", inicial.Rota,
                                     CorpoEstoqueTeste(inicial, IdLocalEstoque(inicial, QStringLiteral("01")),
                                                       QString(), {}))),
                 QStringLiteral("403 PERMISSAO_NEGADA"));
    }

    void linhasCadastroGeradas_data()
    {
        QTest::addColumn<int>("linhas");
        QTest::newRow("desligado: a demonstração") << 0;
        // Fewer rows than the five demo brands, so the demo itself has to be cut to the number
        // asked for.
        QTest::newRow("menos que a demonstração") << 3;
        QTest::newRow("dois mil") << 2000;
    }

    // The brands list answers the chosen number of rows in each company, the demo ones kept, and its filters
    // work on the generated ones; without the switch it answers the demo data as it is.
    void linhasCadastroGeradas()
    {
        QFETCH(int, linhas);
        // init has already started a simulator without generated rows, which is replaced by one
        // with the chosen number.
        if (linhas > 0) {
            cleanup();
            IniciarSimulador(linhas);
        }
        // The route comes from the simulator's own constant, so the test follows if another
        // register is chosen for the generated rows.
        const TCadastroSimplesTeste &marcas = CadastroSimples(QString::fromLatin1(GRotaLinhasCadastro));
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const QStringList todas = DescricoesDe(marcas, DadosDe(Listar(marcas, false)));
        if (linhas == 0) {
            QCOMPARE(todas, marcas.Demonstracao);
            return;
        }
        QCOMPARE(todas.size(), linhas);
        // Generated descriptions must differ from one another, as the register refuses duplicates.
        QCOMPARE(QSet<QString>(todas.begin(), todas.end()).size(), linhas);
        for (const QString &descricao : todas)
            QVERIFY2(marcas.Demonstracao.contains(descricao) ||
                         QRegularExpression(QStringLiteral("^Registro gerado \\d{5}$"))
                             .match(descricao)
                             .hasMatch(),
                     qPrintable(descricao));
        // With three rows not all demo brands fit, so their presence is checked just for the
        // larger number.
        if (linhas > marcas.Demonstracao.size()) {
            for (const QString &descricao : marcas.Demonstracao)
                QVERIFY2(todas.contains(descricao), qPrintable(descricao));
            // One generated row in ten is inactive (numbered by place, so every tenth), besides the demo's
            // one.
            const int inativas = 1 + linhas / 10 - int(marcas.Demonstracao.size()) / 10;
            // For 2000 rows: 1 + 200 - 0 = 201 inactive, which leaves 1799 active ones. The term
            // subtracted stands for the tenths that fall within the demo's rows, none for five of
            // them.
            QCOMPARE(DadosDe(Listar(marcas, true)).size(), linhas - inativas);
            // Five digits with leading zeros, so the search text occurs in exactly one
            // description.
            QCOMPARE(DescricoesDe(marcas, DadosDe(Listar(marcas, false, QStringLiteral("01234")))),
                     QStringList{QStringLiteral("Registro gerado 01234")});
        }
        FSessao->SelecionarContextoAcesso(Empresa(2), Unidade(201));
        // The other company gets the full number of rows for itself and does not share the first
        // one's.
        QCOMPARE(DadosDe(Listar(marcas, false)).size(), linhas);
    }

    // Starting on an occupied port has to fail loudly; otherwise a client could talk to an old
    // simulator without anyone noticing.
    void portaEmUsoRecusada()
    {
        TSimuladorAPI outro;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, outro.Iniciar(FSimulador->Porta()));
        // The first one still answers on it.
        QCOMPARE(ListarComToken(QStringLiteral("qvat_00")).CodigoStatus(), 401);
    }

    // Starts the program and answers its banner, up to its last line ("Ctrl+C encerra.").
    static QString IniciarPrograma(QProcess &APrograma, const QStringList &AArgumentos)
    {
        // The path of the program comes from a macro set when the test is built, so it does not
        // depend on the current folder.
        APrograma.start(QStringLiteral(QUELVORA_API_SIMULADOR), AArgumentos);
        if (!APrograma.waitForStarted(10000))
            return APrograma.errorString();
        // Collected as bytes and decoded once at the end, because a piece read from the pipe may
        // end in the middle of an accented letter.
        QByteArray saida;
        QDeadlineTimer prazo(20000);
        // Ends on the last line of the banner, on the time limit or when the program stops. In the
        // last two cases the incomplete text is returned, and the caller's check displays it.
        while (!saida.contains("Ctrl+C") && !prazo.hasExpired() && APrograma.state() == QProcess::Running) {
            // Waits for what is left of the 20 seconds and not for a new span each time, so slow
            // output cannot prolong the test without limit.
            APrograma.waitForReadyRead(int(prazo.remainingTime()));
            saida += APrograma.readAllStandardOutput();
        }
        return QString::fromUtf8(saida);
    }

    void programaAtendeNaPortaQueAnuncia()
    {
        QProcess programa;
        // Port 0 again, so the address can be known only from the banner, as it would be for
        // someone starting the program by hand.
        const QString texto = IniciarPrograma(programa, {QStringLiteral("--porta=0")});
        const QRegularExpressionMatch endereco =
            QRegularExpression(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)")).match(texto);
        QVERIFY2(endereco.hasMatch(), qPrintable(texto));
        QVERIFY(endereco.captured(1).toInt() > 0);
        // The banner also shows the argument to start the desktop client with, and it has to
        // contain this same address.
        QVERIFY(texto.contains(QStringLiteral("--api-local=") + endereco.captured(0)));
        QVERIFY(texto.contains(QStringLiteral("admin / admin123")));
        QVERIFY(texto.contains(QStringLiteral("operador / operador123")));
        QVERIFY(texto.contains(QStringLiteral("novo / novo1234")));

        {
            // The inner block ends the client before the program is told to stop, so no connection
            // of the test is open at that point.
            THTTP http(endereco.captured(0), 2000, 5000);
            const TAutenticacaoResultado resultado = TAutenticacaoAcessoRemoto(&http).Login(
                QStringLiteral("admin"), QStringLiteral("admin123"), QStringLiteral("PC"));
            QCOMPARE(resultado.IdUsuario, 1);
            QVERIFY(resultado.AdministradorSistema);
        }

        // Asks the program to end. It must react by finishing normally with code 0, not by being
        // killed by the signal.
        programa.terminate();
        QVERIFY(programa.waitForFinished(20000));
        QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programa.exitCode(), 0);
    }

    // With a folder the program also serves the download server and writes where it is and which CA signed
    // its certificate.
    void programaGravaPastaDeAtualizacoes()
    {
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        // A folder that does not exist yet inside the temporary one, so the program has to create
        // it.
        const QString pasta = raiz.filePath(QStringLiteral("atualizacoes"));
        QProcess programa;
        const QString texto = IniciarPrograma(
            programa, {QStringLiteral("--porta=0"), QStringLiteral("--pasta-atualizacoes=") + pasta});
        // The update server announces an address of its own with https, and the version it offers
        // is part of the line.
        const QRegularExpressionMatch origem =
            QRegularExpression(
                QStringLiteral("Servidor de atualizações atendendo em (https://127\\.0\\.0\\.1:\\d+): "
                               "oferece a versão 0\\.2\\.1 build 4"))
                .match(texto);
        QVERIFY2(origem.hasMatch(), qPrintable(texto));
        // The file holds nothing but the address and a line break, so another program can read it
        // without parsing. It must agree with the banner.
        QCOMPARE(QString::fromUtf8(Conteudo(QDir(pasta).filePath(QStringLiteral("origem.txt")))),
                 origem.captured(1) + QLatin1Char('\n'));
        // The authority's certificate in PEM form. A client needs it to accept the https address,
        // since no public authority signed it.
        QVERIFY(Conteudo(QDir(pasta).filePath(QStringLiteral("autoridade.pem")))
                    .startsWith("-----BEGIN CERTIFICATE-----"));

        programa.terminate();
        QVERIFY(programa.waitForFinished(20000));
        QCOMPARE(programa.exitCode(), 0);
    }

    // A large update package (the sanitized build's is over 400 MB) never delays the address: the banner
    // comes first and the package's digest is read after it, said in the log. A package that cannot be read
    // fails at once, before anything listens.
    void programaAtendeAntesDeLerOPacote()
    {
        using namespace Qt::Literals::StringLiterals;
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        QFile pacote(raiz.filePath(QStringLiteral("pacote")));
        // Sparse: reading it costs the digest's time, not the disk's.
        QVERIFY(pacote.open(QIODevice::WriteOnly) && pacote.resize(qint64(256) << 20));
        // Closed before the program starts, so that its full length is on the disk when the
        // program reads it.
        pacote.close();
        // Shared by the two starts below, which differ in the package alone.
        const QStringList argumentos = {QStringLiteral("--porta=0"), QStringLiteral("--pasta-atualizacoes=") +
                                                                         raiz.filePath(u"atualizacoes"_s)};

        QProcess programa;
        QString texto = IniciarPrograma(
            programa, argumentos + QStringList{u"--pacote-atualizacao="_s + pacote.fileName()});
        QVERIFY2(texto.contains(QStringLiteral("Ctrl+C encerra.")), qPrintable(texto));
        // The banner may be read together with later output. If the package line is already there,
        // it has to stand after the banner's last line.
        QVERIFY2(texto.indexOf(QStringLiteral("Pacote da atualização pronto")) < 0 ||
                     texto.indexOf(QStringLiteral("Pacote da atualização pronto")) >
                         texto.indexOf(QStringLiteral("Ctrl+C encerra.")),
                 qPrintable(texto));
        // A separate and longer limit, as working out the digest of 256 MB can take a while on a
        // slow build.
        QDeadlineTimer prazo(120000);
        while (!texto.contains(QStringLiteral("SHA-256 lido em")) && !prazo.hasExpired() &&
               programa.state() == QProcess::Running) {
            programa.waitForReadyRead(int(prazo.remainingTime()));
            texto += QString::fromUtf8(programa.readAllStandardOutput());
        }
        // 256 x 2^20 = 268435456 bytes, so the whole file was taken into account.
        QVERIFY2(
            texto.contains(QStringLiteral("Pacote da atualização pronto: 268435456 bytes, SHA-256 lido em")),
            qPrintable(texto));
        programa.terminate();
        QVERIFY(programa.waitForFinished(20000));
        QCOMPARE(programa.exitCode(), 0);

        // Started without IniciarPrograma, because this run has to end by itself and shows no
        // banner to wait for.
        QProcess semPacote;
        semPacote.start(QStringLiteral(QUELVORA_API_SIMULADOR),
                        argumentos +
                            QStringList{u"--pacote-atualizacao="_s + raiz.filePath(u"nao-existe"_s)});
        QVERIFY(semPacote.waitForFinished(20000));
        // Code 1 is for a failure at the start, while programaRecusaArgumento expects 2 for
        // arguments that are not understood.
        QCOMPARE(semPacote.exitCode(), 1);
        const QString erro = QString::fromUtf8(semPacote.readAllStandardError());
        QVERIFY2(
            erro.startsWith(u"Não foi possível ler o pacote "_s + raiz.filePath(u"nao-existe"_s) + u"."_s),
            qPrintable(erro));
        // Nothing was announced on the standard output, so no one could have connected before the
        // failure.
        QVERIFY(!semPacote.readAllStandardOutput().contains("atendendo em"));
    }

    void programaRecusaArgumento_data()
    {
        QTest::addColumn<QString>("argumento");
        QTest::addColumn<QString>("mensagem");

        // One above the highest port number, 65535.
        QTest::newRow("porta grande")
            << QStringLiteral("--porta=65536") << QStringLiteral("Porta inválida: 65536");
        QTest::newRow("porta negativa")
            << QStringLiteral("--porta=-1") << QStringLiteral("Porta inválida: -1");
        QTest::newRow("validade zero") << QStringLiteral("--expira-acesso=0")
                                       << QStringLiteral("Validade do token de acesso inválida: 0.");
        // A number followed by a letter is refused as a whole and not read as 60.
        QTest::newRow("validade com sufixo")
            << QStringLiteral("--expira-renovacao=60s")
            << QStringLiteral("Validade do token de renovação inválida: 60s.");
        QTest::newRow("desconhecido")
            << QStringLiteral("--port=80") << QStringLiteral("Argumento desconhecido: --port=80.");
        QTest::newRow("pasta de atualizações vazia")
            << QStringLiteral("--pasta-atualizacoes=")
            << QStringLiteral("Informe a pasta em --pasta-atualizacoes=.");
        // Zero is the internal value for "no generated rows", but as an argument it is refused,
        // since leaving the argument out says the same.
        QTest::newRow("linhas zero") << QStringLiteral("--linhas-cadastro=0")
                                     << QStringLiteral("Número de linhas inválido: 0");
    }

    void programaRecusaArgumento()
    {
        QFETCH(QString, argumento);
        QFETCH(QString, mensagem);
        QProcess programa;
        // The program has to stop by itself. If it started to serve instead, the wait below would
        // run into its limit.
        programa.start(QStringLiteral(QUELVORA_API_SIMULADOR), {argumento});
        QVERIFY(programa.waitForFinished(20000));
        QCOMPARE(programa.exitCode(), 2);
        const QString erro = QString::fromUtf8(programa.readAllStandardError());
        // Just the beginning is compared, as the program may add further help after the message.
        QVERIFY2(erro.startsWith(mensagem), qPrintable(erro));
    }
    // The demo's purchase orders: one in each situation and progress, and the box of pens one unit of which
    // came, newest first, each read whole with totals that add up; the supplier options answer the supplier
    // role.
    void comprasPedidosDemonstracao()
    {
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const TCompraPedidoAcessoRemoto api(FSessao->ClienteHTTP(), Contexto());
        const TCompraPedidoPagina pagina = api.Listar(1, 50, QString(), QString());
        QStringList estados;
        for (const TCompraPedidoItemListagem &linha : pagina.Pedidos)
            estados.append(linha.Situacao + QLatin1Char(' ') + linha.Andamento);
        // The letters are the situation: R draft, A released, F finished and E reversed, as the
        // actions tests show. The word after it tells how much has arrived.
        QCOMPARE(estados, (QStringList{QStringLiteral("A PARCIAL"), QStringLiteral("E AGUARDANDO"),
                                       QStringLiteral("F PARCIAL"), QStringLiteral("A COMPLETO"),
                                       QStringLiteral("A PARCIAL"), QStringLiteral("A AGUARDANDO"),
                                       QStringLiteral("R AGUARDANDO")}));
        // Four of the seven orders are released, whatever their progress.
        QCOMPARE(api.Listar(1, 50, QString(), QStringLiteral("A")).Pedidos.size(), 4);
        QCOMPARE(api.Listar(1, 2, QString(), QString()).TemProximaPagina, true);
        // The pens: a box ordered, one unit of it received, in base units.
        const TCompraPedido canetas = api.Obter(pagina.Pedidos.at(0).Id);
        QCOMPARE(canetas.Itens.size(), 1);
        // Ordered as one box and received as single pieces. Counting both in base units, 12 and 1,
        // makes them comparable.
        QCOMPARE(canetas.Itens.first().QuantidadeBase.ParaTextoInvariante(), QStringLiteral("12"));
        QCOMPARE(canetas.Itens.first().QuantidadeBaseRecebida.ParaTextoInvariante(), QStringLiteral("1"));
        const TCompraPedido finalizado = api.Obter(pagina.Pedidos.at(2).Id);
        QCOMPARE(finalizado.MotivoFinalizacao, QStringLiteral("Fornecedor sem estoque do restante"));
        QCOMPARE(finalizado.IdUsuarioFinalizacao, 1);
        QVERIFY(finalizado.FinalizadoEmUtc.isValid());
        // Finished and reversed are different ends of an order, and just the instant of the one
        // that happened is filled.
        QVERIFY(!finalizado.EstornadoEmUtc.isValid());
        QCOMPARE(finalizado.ValorProdutos.ParaTextoInvariante(), QStringLiteral("245"));
        // The products make 245 and the total is 260, so 15 of charges are included.
        QCOMPARE(finalizado.ValorTotal.ParaTextoInvariante(), QStringLiteral("260"));
        QVERIFY(!finalizado.NomeFornecedor.isEmpty());
        QCOMPARE(finalizado.Itens.size(), 2);
        QVERIFY(finalizado.Itens.first().QuantidadeBaseRecebida < finalizado.Itens.first().QuantidadeBase);
        const QJsonArray fornecedores = DadosDe(
            Pedir("GET", QStringLiteral("/compras/pedidos/opcoes-fornecedores?pagina=1&tamanho_pagina=50")));
        QVERIFY(!fornecedores.isEmpty());
        // The supplier's position in the options does not matter, just that he is among them.
        bool achado = false;
        for (const QJsonValue &fornecedor : fornecedores)
            achado = achado ||
                     fornecedor.toObject().value(QStringLiteral("id")).toInt() == finalizado.IdFornecedor;
        QVERIFY(achado);
    }

    // A new order through the client: the line's base and total as the server rounds them (half to even), the
    // totals, an update at the version read, a refused stale update, release, and a duplicate back in draft.
    void comprasPedidosIdaEVolta()
    {
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const TCompraPedidoAcessoRemoto api(FSessao->ClienteHTTP(), Contexto());
        const TCompraPedidoPaginaProdutos produtos = api.ListarProdutosCompraveis(1, 50, QString());
        QVERIFY(!produtos.Produtos.isEmpty());
        TCompraPedidoOpcaoProduto produto;
        // Reports whether the product was found and fills the variable passed in. Its description
        // must agree with the row in the list.
        QVERIFY(api.ObterProdutoCompravel(produtos.Produtos.first().Id, produto));
        QCOMPARE(produto.Descricao, produtos.Produtos.first().Descricao);
        // The demo's draft lends its supplier and presentation, so the new order uses ids that
        // certainly exist.
        const TCompraPedido modelo =
            api.Obter(api.Listar(1, 50, QString(), QStringLiteral("R")).Pedidos.first().Id);

        TCompraPedidoGravacao dados;
        dados.IdFornecedor = modelo.IdFornecedor;
        dados.PedidoEmUtc = Agora();
        // The discount is given as an amount, 0.02, together with this form.
        dados.FormaDesconto = QStringLiteral("V");
        dados.ValorDesconto = TNumeroDecimal::DeTextoInvariante(QStringLiteral("0.02"));
        dados.ValorFrete = TNumeroDecimal::DeTextoInvariante(QStringLiteral("1"));
        dados.Itens = {{modelo.Itens.first().IdProdutoApresentacao,
                        TNumeroDecimal::DeTextoInvariante(QStringLiteral("2.5")),
                        TNumeroDecimal::DeTextoInvariante(QStringLiteral("0.05")), QDate(), QString()}};
        // 2.5 of the first presentation may not fit its decimals; a whole quantity always does.
        if (modelo.Itens.first().CasasDecimaisQuantidade == 0)
            dados.Itens.first().QuantidadeApresentacao =
                TNumeroDecimal::DeTextoInvariante(QStringLiteral("5"));
        // Remembered because the expected totals below depend on which of the two quantities was
        // sent.
        const bool inteira = modelo.Itens.first().CasasDecimaisQuantidade == 0;
        const TCompraPedido criado = api.Criar(dados);
        QCOMPARE(criado.Id, 3000000001);
        QCOMPARE(criado.Situacao, QStringLiteral("R"));
        QCOMPARE(criado.Versao, 1);
        QVERIFY(!criado.PrevistoPara.isValid());
        // 2.5 x 0.05 = 0.125 -> 0.12; 5 x 0.05 = 0.25.
        QCOMPARE(criado.Itens.first().ValorTotal.ParaTextoInvariante(),
                 inteira ? QStringLiteral("0.25") : QStringLiteral("0.12"));
        // With the whole quantity 0.25 - 0.02 + 1 = 1.23, otherwise 0.12 - 0.02 + 1 = 1.10, which
        // is written without its last zero.
        QCOMPARE(criado.ValorTotal.ParaTextoInvariante(),
                 inteira ? QStringLiteral("1.23") : QStringLiteral("1.1"));

        dados.Versao = criado.Versao;
        dados.PrevistoPara = QDate(2026, 12, 30);
        // A single instalment for the full amount, taken from the server's total so that the two
        // agree.
        dados.Parcelas = {{QDate(2027, 1, 11), criado.ValorTotal}};
        const TCompraPedido alterado = api.Atualizar(criado.Id, dados);
        QCOMPARE(alterado.Versao, 2);
        QCOMPARE(alterado.PrevistoPara, QDate(2026, 12, 30));
        QCOMPARE(alterado.Parcelas.size(), 1);
        // The same data still quotes version 1, while the order has reached 2.
        QCOMPARE(Recusa([&] { api.Atualizar(criado.Id, dados); }),
                 QStringLiteral("409 VERSAO_DESATUALIZADA"));
        const TCompraPedido liberado = api.Liberar(criado.Id, alterado.Versao);
        QCOMPARE(liberado.Situacao, QStringLiteral("A"));
        QCOMPARE(liberado.Andamento, QStringLiteral("AGUARDANDO"));
        QCOMPARE(liberado.IdUsuarioLiberacao, 1);
        // The version is the latest, so it is the situation that prevents the deletion: a released
        // order can be reversed but not removed.
        QCOMPARE(Recusa([&] { api.Excluir(criado.Id, liberado.Versao); }),
                 QStringLiteral("409 SITUACAO_INVALIDA"));
        // The copy starts over as a draft, with version 1, a new number and no releasing user, but
        // with the same lines.
        const TCompraPedido copia = api.Duplicar(liberado.Id);
        QCOMPARE(copia.Situacao, QStringLiteral("R"));
        QCOMPARE(copia.Versao, 1);
        QCOMPARE(copia.IdUsuarioLiberacao, 0);
        QCOMPARE(copia.Itens.size(), 1);
        QVERIFY(copia.Numero > liberado.Numero);
        // The copy is a draft, so it may be deleted.
        api.Excluir(copia.Id, copia.Versao);
        QCOMPARE(Recusa([&] { api.Obter(copia.Id); }), QStringLiteral("404 REGISTRO_NAO_ENCONTRADO"));
    }

    void comprasPedidosAcoes_data()
    {
        // Situation and progress as one text, by which the test looks for a suitable demo order.
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("esperado");
        const QString nenhum;
        // Written with blanks around it, because the stored reason is expected without them.
        const QString motivo = QStringLiteral("  Sem saldo no fornecedor ");
        const auto linha = [](const char *ANome, const char *AEstado, const char *AAcao,
                              const QString &AMotivo, const char *AEsperado) {
            QTest::newRow(ANome) << QString::fromUtf8(AEstado) << QString::fromUtf8(AAcao) << AMotivo
                                 << QString::fromUtf8(AEsperado);
        };
        linha("liberar rascunho", "R AGUARDANDO", "liberar", nenhum, "200 A AGUARDANDO");
        linha("liberar aberto", "A AGUARDANDO", "liberar", nenhum, "409 SITUACAO_INVALIDA");
        // Part of the goods is still missing, so closing the order needs an explanation. A
        // complete one, two rows below, needs none.
        linha("finalizar com saldo sem motivo", "A PARCIAL", "finalizar", nenhum, "422 MOTIVO_OBRIGATORIO");
        linha("finalizar com saldo e motivo", "A PARCIAL", "finalizar", motivo, "200 F PARCIAL");
        linha("finalizar completo", "A COMPLETO", "finalizar", nenhum, "200 F COMPLETO");
        // Nothing has arrived, so there is nothing to finish; such an order is reversed instead.
        linha("finalizar sem recebimento", "A AGUARDANDO", "finalizar", motivo, "422 PEDIDO_SEM_RECEBIMENTO");
        linha("finalizar finalizado", "F PARCIAL", "finalizar", motivo, "409 SITUACAO_INVALIDA");
        linha("estornar sem motivo", "A AGUARDANDO", "estornar", nenhum, "422 MOTIVO_OBRIGATORIO");
        linha("estornar com motivo", "A AGUARDANDO", "estornar", motivo, "200 E AGUARDANDO");
        // The opposite case: once goods have arrived, the order can no longer be reversed.
        linha("estornar recebido", "A PARCIAL", "estornar", motivo, "422 PEDIDO_COM_RECEBIMENTO");
        linha("estornar rascunho", "R AGUARDANDO", "estornar", motivo, "409 SITUACAO_INVALIDA");
        // Even a reversed order can serve as a template, and the answer is 201 because a new order
        // is created.
        linha("duplicar estornado", "E AGUARDANDO", "duplicar", nenhum, "201 R AGUARDANDO");
        linha("duplicar com recebimento", "A COMPLETO", "duplicar", nenhum, "201 R AGUARDANDO");
        // The ending is not part of the action's name. It tells the test to send an outdated
        // version.
        linha("versão antiga", "A COMPLETO", "finalizar-antiga", nenhum, "409 VERSAO_DESATUALIZADA");
    }

    // The life cycle's rules, with the bodies the client sends: {"versao"} and "motivo" when one is given.
    void comprasPedidosAcoes()
    {
        QFETCH(QString, estado);
        QFETCH(QString, acao);
        QFETCH(QString, motivo);
        QFETCH(QString, esperado);
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const QJsonArray pedidos =
            DadosDe(Pedir("GET", QStringLiteral("/compras/pedidos?pagina=1&tamanho_pagina=50")));
        QJsonObject pedido;
        // Goes through the whole list, so where two orders match, as for "A PARCIAL", the last and
        // older one is used.
        for (const QJsonValue &linha : pedidos)
            if (linha.toObject().value(QStringLiteral("situacao")).toString() + QLatin1Char(' ') +
                    linha.toObject().value(QStringLiteral("andamento")).toString() ==
                estado)
                pedido = linha.toObject();
        QVERIFY(!pedido.isEmpty());
        const qint64 id = qint64(pedido.value(QStringLiteral("id_compra_pedido")).toDouble());
        qint64 versao = qint64(pedido.value(QStringLiteral("versao")).toDouble());
        if (acao.endsWith(QStringLiteral("-antiga"))) {
            // The ending has seven characters: "finalizar-antiga" becomes "finalizar", and the
            // version sent is one lower than the one read.
            acao.chop(7);
            --versao;
        }
        QJsonObject corpo{{QStringLiteral("versao"), versao}};
        if (!motivo.isEmpty())
            corpo.insert(QStringLiteral("motivo"), motivo);
        // Duplicating changes nothing in the original and needs no version, so its body is an
        // empty object.
        const THTTPResposta resposta =
            Pedir("POST", QStringLiteral("/compras/pedidos/%1/%2").arg(id).arg(acao),
                  acao == QStringLiteral("duplicar")
                      ? QStringLiteral("{}")
                      : QString::fromUtf8(QJsonDocument(corpo).toJson(QJsonDocument::Compact)));
        const QJsonObject lido = ObjetoDe(resposta);
        // A refusal gives status and code, a success the status with the new situation and
        // progress. One column can then hold both kinds of expectation.
        const QString obtido = resposta.CodigoStatus() >= 400
                                   ? StatusECodigo(resposta)
                                   : StatusECodigo(resposta) + QLatin1Char(' ') +
                                         lido.value(QStringLiteral("situacao")).toString() +
                                         QLatin1Char(' ') +
                                         lido.value(QStringLiteral("andamento")).toString();
        QCOMPARE(obtido, esperado);
        // An order finished without a reason has to answer an empty text here. Where one was sent,
        // the blanks around it are gone.
        if (resposta.CodigoStatus() == 200 && acao == QStringLiteral("finalizar"))
            QCOMPARE(lido.value(QStringLiteral("motivo_finalizacao")).toString(), motivo.trimmed());
        if (resposta.CodigoStatus() == 200 && acao == QStringLiteral("estornar"))
            QCOMPARE(lido.value(QStringLiteral("motivo_estorno")).toString(), motivo.trimmed());
    }

    // The demo's finished entry left two open divergences, a shortage settled in part and a surplus settled
    // whole, recognised when the entry was finished and settled after it.
    void comprasDivergenciasDemonstracao()
    {
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const QJsonObject finalizada = EntradaDemonstracao(QStringLiteral("F"));
        // Each divergence becomes one text with its settlements behind it, so the whole demo is
        // compared in one step.
        QStringList estados;
        for (const QJsonValue &linha : ListaDivergencias()) {
            const QJsonObject divergencia = Divergencia(Id64De(linha, "id_compra_divergencia"));
            // The four belong to the same finished entry, and the others of the demo have left
            // none.
            QCOMPARE(Id64De(divergencia, "id_compra_entrada"), Id64De(finalizada, "id_compra_entrada"));
            QString estado = RotuloDivergencia(divergencia) + QLatin1String(" resolvida ") +
                             divergencia[QStringLiteral("quantidade_resolvida")].toString();
            const QDateTime reconhecida = QDateTime::fromString(
                divergencia[QStringLiteral("reconhecido_em_utc")].toString(), Qt::ISODateWithMs);
            // Recognised in the demo's past, before the start of the test's clock.
            QVERIFY(reconhecida.isValid() && reconhecida < GInicio);
            for (const QJsonValue &acerto : divergencia[QStringLiteral("resolucoes")].toArray()) {
                estado += QLatin1String(" | ") + acerto[QStringLiteral("motivo")].toString() +
                          QLatin1Char(' ') + acerto[QStringLiteral("quantidade_base")].toString();
                // A settlement cannot be older than the recognition of what it settles.
                QVERIFY(QDateTime::fromString(acerto[QStringLiteral("resolvido_em_utc")].toString(),
                                              Qt::ISODateWithMs) > reconhecida);
                QVERIFY(!acerto[QStringLiteral("observacao")].toString().isEmpty());
            }
            estados.append(estado);
        }
        // Newest first. The third has 0.4 of 1 settled and remains open, while the last is settled
        // in full.
        QCOMPARE(estados,
                 (QStringList{QStringLiteral("F 0.500000 KG resolvida 0.000000"),
                              QStringLiteral("S 0.250000 KG resolvida 0.000000"),
                              QStringLiteral("F 1.000000 KG resolvida 0.400000 | ABATIMENTO 0.400000"),
                              QStringLiteral("S 0.200000 KG resolvida 0.200000 | DEVOLUCAO 0.200000")}));
    }

    // Finishing an entry records each shortage and surplus once, with the entry, supplier, product, document
    // and who finished it; a pending entry records nothing, and the list row says what the read says.
    void comprasDivergenciasRegistradasAoFinalizar()
    {
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const TReferenciasDivergencias referencias = ReferenciasDivergencias();
        const QString doFornecedor = QStringLiteral("&id_fornecedor=%1").arg(referencias.SerraVerde);
        // Received 8 and 12.5 against 10 charged for each line, linked by position, so the entry
        // has one shortage and one surplus.
        const QJsonObject pendente = CriarEntradaTeste(
            EntradaDivergenteTeste(referencias.SerraVerde, referencias.Local, referencias.Acucar,
                                   {QStringLiteral("8"), QStringLiteral("12.5")},
                                   {{QStringLiteral("10"), 1}, {QStringLiteral("10"), 2}}));
        // While the entry is pending, its quantities can still be corrected, so nothing is
        // recorded yet.
        QCOMPARE(ListaDivergencias(doFornecedor), QJsonArray());
        const QJsonObject finalizada = AgirNaEntradaTeste(pendente, QStringLiteral("finalizar"));

        QStringList obtidas;
        for (const QJsonValue &linha : ListaDivergencias(doFornecedor)) {
            const QJsonObject divergencia = Divergencia(Id64De(linha, "id_compra_divergencia"));
            // The row in the list may have fewer members than the full record, but those it has
            // must hold the same values.
            for (const QString &membro : linha.toObject().keys())
                QVERIFY2(divergencia.value(membro) == linha[membro], qPrintable(membro));
            QCOMPARE(Id64De(divergencia, "id_compra_entrada"), Id64De(finalizada, "id_compra_entrada"));
            QCOMPARE(divergencia[QStringLiteral("numero_entrada")],
                     finalizada[QStringLiteral("numero_entrada")]);
            // Recognition and finishing are one event, so the instants are equal, and so are the
            // users.
            QCOMPARE(divergencia[QStringLiteral("reconhecido_em_utc")],
                     finalizada[QStringLiteral("finalizado_em_utc")]);
            QCOMPARE(divergencia[QStringLiteral("nome_usuario_reconhecimento")],
                     finalizada[QStringLiteral("nome_usuario_finalizacao")]);
            QCOMPARE(divergencia[QStringLiteral("descricao_produto")].toString(),
                     QStringLiteral("Açúcar cristal a granel"));
            QVERIFY(!divergencia[QStringLiteral("codigo_interno")].toString().isEmpty());
            QVERIFY(divergencia[QStringLiteral("resolucoes")].isArray());
            QVERIFY(divergencia[QStringLiteral("resolucoes")].toArray().isEmpty());
            // The text begins with the id and three numbers: the sequence within the entry, the
            // unit's decimals and the id of the user.
            QStringList campos{QString::number(Id64De(divergencia, "id_compra_divergencia"))};
            for (const char *membro : {"sequencia", "casas_decimais_quantidade", "id_usuario_reconhecimento"})
                campos.append(QString::number(divergencia[QLatin1String(membro)].toInt()));
            for (const char *membro : {"tipo_divergencia", "quantidade_base", "sigla_unidade_medida",
                                       "valor_divergente", "quantidade_resolvida", "valor_resolvido",
                                       "numero_documento", "nome_fornecedor", "cpf_cnpj_fornecedor"})
                campos.append(divergencia[QLatin1String(membro)].toString());
            obtidas.append(campos.join(QLatin1Char(' ')));
        }
        // The values follow from 4.10 per kilo: 2 x 4.10 = 8.20 for the shortage and 2.5 x 4.10 =
        // 10.25 for the surplus.
        QCOMPARE(obtidas,
                 (QStringList{QStringLiteral("3000000001 1 3 1 F 2.000000 KG 8.20 0.000000 0.00 NF-901 "
                                             "Laticínios Serra Verde S.A. 45723174000110"),
                              QStringLiteral("3000000002 2 3 1 S 2.500000 KG 10.25 0.000000 0.00 NF-901 "
                                             "Laticínios Serra Verde S.A. 45723174000110")}));
    }

    void comprasDivergenciasFiltradas_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QStringList>("esperadas");
        // Created by the test itself: 9 pieces received and 10 charged. As the newest it comes
        // first in the lists.
        const QString sabonete = QStringLiteral("F 1.000000 UN");
        const QString falta = QStringLiteral("F 0.500000 KG"), sobra = QStringLiteral("S 0.250000 KG");
        const QString parcial = QStringLiteral("F 1.000000 KG"), resolvida = QStringLiteral("S 0.200000 KG");
        const QStringList todas{sabonete, falta, sobra, parcial, resolvida};
        QTest::addRow("todas, a mais nova primeiro") << QString() << todas;
        // The partly settled shortage counts as open; just a fully settled one moves to "R".
        QTest::addRow("em aberto") << QStringLiteral("&situacao=P")
                                   << QStringList{sabonete, falta, sobra, parcial};
        QTest::addRow("resolvidas") << QStringLiteral("&situacao=R") << QStringList{resolvida};
        QTest::addRow("faltas") << QStringLiteral("&tipo=F") << QStringList{sabonete, falta, parcial};
        QTest::addRow("sobras em aberto") << QStringLiteral("&tipo=S&situacao=P") << QStringList{sobra};
        // Ids are unknown while the rows are built, so names in braces stand for them until the
        // test fills them in.
        QTest::addRow("fornecedor") << QStringLiteral("&id_fornecedor={serra}") << QStringList{sabonete};
        QTest::addRow("nome do fornecedor sem acento")
            << QStringLiteral("&pesquisa=LATICINIOS") << QStringList{sabonete};
        // The encoded text is " açucar " with blanks around it and one accent missing, and it
        // still has to find the product.
        QTest::addRow("descrição do produto")
            << QStringLiteral("&pesquisa=%20a%C3%A7ucar%20") << QStringList{falta, sobra, parcial, resolvida};
        QTest::addRow("código interno") << QStringLiteral("&pesquisa={codigo}") << QStringList{sabonete};
        QTest::addRow("nada") << QStringLiteral("&pesquisa=parafuso") << QStringList{};
        // The last entry is not a divergence: the test adds it when the answer says that another
        // page follows.
        QTest::addRow("página com próxima")
            << QStringLiteral("&tamanho_pagina=2") << QStringList{sabonete, falta, QStringLiteral("(mais)")};
        QTest::addRow("situação desconhecida")
            << QStringLiteral("&situacao=A") << QStringList{QStringLiteral("400 REQUISICAO_INVALIDA")};
        QTest::addRow("tipo desconhecido")
            << QStringLiteral("&tipo=FS") << QStringList{QStringLiteral("400 REQUISICAO_INVALIDA")};
    }

    // The list's filters over the demo's divergences and a shortage of soap from another supplier.
    void comprasDivergenciasFiltradas()
    {
        QFETCH(QString, filtro);
        QFETCH(QStringList, esperadas);
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const TReferenciasDivergencias referencias = ReferenciasDivergencias();
        // The supplier and product differ from those of the demo's divergences, so the filters for
        // both have something to separate.
        AgirNaEntradaTeste(CriarEntradaTeste(EntradaDivergenteTeste(
                               referencias.SerraVerde, referencias.Local, referencias.Sabonete,
                               {QStringLiteral("9")}, {{QStringLiteral("10"), 1}})),
                           QStringLiteral("finalizar"));
        // The code is searched in lower case, so the search must ignore capitals there too.
        filtro.replace(QStringLiteral("{serra}"), QString::number(referencias.SerraVerde))
            .replace(QStringLiteral("{codigo}"),
                     QString::fromLatin1(QUrl::toPercentEncoding(referencias.CodigoSabonete.toLower())));
        // Not read through ListaDivergencias, because two rows expect a refusal, which would look
        // like an empty list there.
        const THTTPResposta resposta =
            Pedir("GET", QStringLiteral("/compras/divergencias?pagina=1") + filtro);
        QStringList obtidas;
        // For a refusal the code is the one entry. The loop after it finds no rows in the error
        // body and adds nothing.
        if (resposta.CodigoStatus() != 200)
            obtidas.append(StatusECodigo(resposta));
        for (const QJsonValue &linha : ObjetoDe(resposta)[QStringLiteral("divergencias")].toArray())
            obtidas.append(RotuloDivergencia(linha));
        if (ObjetoDe(resposta)[QStringLiteral("tem_proxima_pagina")].toBool())
            obtidas.append(QStringLiteral("(mais)"));
        QCOMPARE(obtidas, esperadas);
    }

    // Another unit sees none of the first unit's divergences, and the operator holds no right to them.
    void comprasDivergenciasDaUnidadeComDireito()
    {
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const qint64 id = DivergenciaDemonstracao(QStringLiteral("F 0.500000 KG"));
        QVERIFY(id > 0);
        // Same company, other unit: divergences belong to the unit that received the goods.
        FSessao->SelecionarContextoAcesso(Empresa(1), Unidade(102));
        QCOMPARE(ListaDivergencias(), QJsonArray());
        QCOMPARE(StatusECodigo(Pedir("GET", QStringLiteral("/compras/divergencias/%1").arg(id))),
                 QStringLiteral("404 REGISTRO_NAO_ENCONTRADO"));
        EntrarComContexto(QStringLiteral("operador"), QStringLiteral("operador123"), 1, 101);
        QCOMPARE(StatusECodigo(Pedir("GET", QStringLiteral("/compras/divergencias?pagina=1"))),
                 QStringLiteral("403 PERMISSAO_NEGADA"));
        // The body lacks its required members, yet the answer is about the right, so the
        // permission is checked before the content.
        QCOMPARE(StatusECodigo(Resolver(id, QStringLiteral("{}"))), QStringLiteral("403 PERMISSAO_NEGADA"));
    }

    void comprasDivergenciasAcerto_data()
    {
        QTest::addColumn<QString>("alvo");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("quantidade");
        QTest::addColumn<QString>("valor"); // "aberto": the whole open value
        QTest::addColumn<bool>("comOrigem");
        QTest::addColumn<QString>("observacao");
        QTest::addColumn<QString>(
            "esperado"); // sequence, resolved quantity, origin's number, observation, situation
        // The quantity is covered in full with a value of zero, and the divergence counts as
        // settled. The quantity decides, not the money.
        QTest::addRow("falta inteira em crédito, sem entrada nem observação")
            << QStringLiteral("F 0.500000 KG") << QStringLiteral("CREDITO") << QStringLiteral("0.5")
            << QStringLiteral("0") << false << QString() << QStringLiteral("1 0.500000 - - R");
        // The demo has 0.4 of 1 settled already; with 0.35 more it is 0.75, as settlement number
        // 2, and it remains open.
        QTest::addRow("segundo acerto de uma parcial")
            << QStringLiteral("F 1.000000 KG") << QStringLiteral("ABATIMENTO") << QStringLiteral("0.350000")
            << QStringLiteral("0.01") << false << QString() << QStringLiteral("2 0.750000 - - P");
        // The expected text holds the number of the entry pointed at, which is known when the test
        // runs.
        QTest::addRow("desfazimento apontando a entrada")
            << QStringLiteral("S 0.250000 KG") << QStringLiteral("DESFAZIMENTO") << QStringLiteral("0.1")
            << QStringLiteral("0.00") << true << QString() << QStringLiteral("1 0.100000 {numero} - P");
        // The blanks around the observation are removed, and the value takes up what is left open.
        QTest::addRow("nota complementar com observação")
            << QStringLiteral("S 0.250000 KG") << QStringLiteral("NOTA_COMPLEMENTAR")
            << QStringLiteral("0.25") << QStringLiteral("aberto") << false
            << QStringLiteral("  NF 4513 complementar ")
            << QStringLiteral("1 0.250000 - NF 4513 complementar R");
    }

    // A settlement accepted: 201 with the divergence as a read answers it, the next sequence, the user and
    // the instant, and the quantity and value added to what was resolved.
    void comprasDivergenciasAcerto()
    {
        QFETCH(QString, alvo);
        QFETCH(QString, motivo);
        QFETCH(QString, quantidade);
        QFETCH(QString, valor);
        QFETCH(bool, comOrigem);
        QFETCH(QString, observacao);
        QFETCH(QString, esperado);
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const qint64 id = DivergenciaDemonstracao(alvo);
        QVERIFY(id > 0);
        const QJsonObject antes = Divergencia(id);
        // Works out the remaining value in whole cents and writes it with two decimals, the form
        // the API accepts.
        if (valor == QStringLiteral("aberto"))
            valor = QString::number(double(Centavos(antes[QStringLiteral("valor_divergente")].toString()) -
                                           Centavos(antes[QStringLiteral("valor_resolvido")].toString())) /
                                        100,
                                    'f', 2);
        // The demo's finished entry, the one kind accepted as an origin. It is read in each row
        // because the expected text is completed with its number.
        const QJsonObject origem = EntradaDemonstracao(QStringLiteral("F"));
        QJsonObject corpo{{QStringLiteral("motivo"), motivo},
                          {QStringLiteral("quantidade_base"), quantidade},
                          {QStringLiteral("valor_resolvido"), valor}};
        // Left out when not wanted, instead of being sent as null; the answer must then give null.
        if (comOrigem)
            corpo.insert(QStringLiteral("id_compra_entrada_origem"),
                         origem[QStringLiteral("id_compra_entrada")]);
        if (!observacao.isEmpty())
            corpo.insert(QStringLiteral("observacao"), observacao);
        const THTTPResposta resposta =
            Resolver(id, QString::fromUtf8(QJsonDocument(corpo).toJson(QJsonDocument::Compact)));
        QCOMPARE(StatusECodigo(resposta), QStringLiteral("201"));
        const QJsonObject depois = ObjetoDe(resposta);
        // Reading the divergence again has to give exactly what the settlement answered, so the
        // page can show the answer directly.
        QCOMPARE(Divergencia(id), depois);
        const QJsonArray acertos = depois[QStringLiteral("resolucoes")].toArray();
        // Settlements are added to the history; earlier ones are not replaced.
        QCOMPARE(acertos.size(), antes[QStringLiteral("resolucoes")].toArray().size() + 1);
        const QJsonValue acerto = acertos.last();
        QVERIFY(Id64De(acerto, "id_compra_divergencia_resolucao") >= qint64(3000000001));
        QCOMPARE(acerto[QStringLiteral("motivo")].toString(), motivo);
        QCOMPARE(acerto[QStringLiteral("id_usuario")].toInt(), 1);
        QCOMPARE(
            QDateTime::fromString(acerto[QStringLiteral("resolvido_em_utc")].toString(), Qt::ISODateWithMs),
            Agora());
        // Compared in cents, because "0" may come back as "0.00".
        QCOMPARE(Centavos(acerto[QStringLiteral("valor_resolvido")].toString()), Centavos(valor));
        QCOMPARE(Centavos(depois[QStringLiteral("valor_resolvido")].toString()),
                 Centavos(antes[QStringLiteral("valor_resolvido")].toString()) + Centavos(valor));
        bool resolvida = false;
        // The record itself is not asked for its situation. Whether it appears under the filter
        // for settled ones tells it.
        for (const QJsonValue &linha : ListaDivergencias(QStringLiteral("&situacao=R")))
            resolvida = resolvida || Id64De(linha, "id_compra_divergencia") == id;
        const qint64 numeroOrigem = Id64De(acerto, "numero_entrada_origem");
        const QString textoObservacao = acerto[QStringLiteral("observacao")].toString();
        // Leaves a dash where there is no origin or no observation, so the parts of the text keep
        // their places.
        const QString obtido =
            QStringList{QString::number(acerto[QStringLiteral("sequencia")].toInt()),
                        depois[QStringLiteral("quantidade_resolvida")].toString(),
                        numeroOrigem > 0 ? QString::number(numeroOrigem) : QStringLiteral("-"),
                        textoObservacao.isEmpty() ? QStringLiteral("-") : textoObservacao,
                        resolvida ? QStringLiteral("R") : QStringLiteral("P")}
                .join(QLatin1Char(' '));
        QCOMPARE(obtido, esperado.replace(QStringLiteral("{numero}"),
                                          QString::number(Id64De(origem, "numero_entrada"))));
        QCOMPARE(acerto[QStringLiteral("id_compra_entrada_origem")].isNull(), !comOrigem);
    }

    void comprasDivergenciasAcertoRecusado_data()
    {
        QTest::addColumn<QString>("alvo");
        QTest::addColumn<QString>("corpo");
        QTest::addColumn<QString>("esperado");
        const QString falta = QStringLiteral("F 0.500000 KG"), sobra = QStringLiteral("S 0.250000 KG");
        const auto linha = [](const char *ANome, const QString &AAlvo, const char *ACorpo,
                              const char *AEsperado) {
            // addRow takes a format as printf does, so the name is passed as an argument and a
            // percent sign in it would do no harm.
            QTest::addRow("%s", ANome) << AAlvo << QString::fromUtf8(ACorpo) << QString::fromUtf8(AEsperado);
        };
        linha("motivo desconhecido", falta,
              R"({"motivo":"PERDAO","quantidade_base":"0.100000","valor_resolvido":"0.00"})",
              "422 MOTIVO_INVALIDO");
        // A surplus can be returned, a shortage cannot. Each reason is tied to the kinds of
        // divergence it makes sense for.
        linha("motivo de sobra numa falta", falta,
              R"({"motivo":"DEVOLUCAO","quantidade_base":"0.100000","valor_resolvido":"0.00"})",
              "422 MOTIVO_NAO_PERMITIDO");
        linha("motivo de falta numa sobra", sobra,
              R"({"motivo":"COMPLEMENTO","quantidade_base":"0.1","valor_resolvido":"0","observacao":"x"})",
              "422 MOTIVO_NAO_PERMITIDO");
        // A missing member is a malformed request with 400, whereas an unknown reason above is a
        // matter of content with 422.
        linha("sem motivo", falta, R"({"quantidade_base":"0.100000","valor_resolvido":"0.00"})",
              "400 REQUISICAO_INVALIDA");
        linha("quantidade zero", falta,
              R"({"motivo":"CREDITO","quantidade_base":"0.000000","valor_resolvido":"0"})",
              "422 QUANTIDADE_INVALIDA");
        linha("quantidade negativa", falta,
              R"({"motivo":"CREDITO","quantidade_base":"-0.100000","valor_resolvido":"0"})",
              "422 QUANTIDADE_INVALIDA");
        // Of 1 kilo 0.4 is settled, so 0.6 is open. The request is one millionth above it, the
        // smallest excess that can be written.
        linha("quantidade acima do que falta em aberto", QStringLiteral("F 1.000000 KG"),
              R"({"motivo":"CREDITO","quantidade_base":"0.600001","valor_resolvido":"0"})",
              "422 QUANTIDADE_ACIMA_DO_SALDO");
        // The seventh decimal is refused as a matter of form, before the amount is compared with
        // what is open.
        linha("quantidade com sete casas", falta,
              R"({"motivo":"CREDITO","quantidade_base":"0.1000001","valor_resolvido":"0"})",
              "422 CAMPO_INVALIDO");
        // Quantities travel as text to keep their decimals exact, so a JSON number is refused.
        linha("quantidade como número JSON", falta,
              R"({"motivo":"CREDITO","quantidade_base":0.1,"valor_resolvido":"0"})",
              "400 REQUISICAO_INVALIDA");
        linha("valor negativo", falta,
              R"({"motivo":"CREDITO","quantidade_base":"0.1","valor_resolvido":"-0.01"})",
              "422 VALOR_INVALIDO");
        linha("valor acima do aberto", falta,
              R"({"motivo":"CREDITO","quantidade_base":"0.1","valor_resolvido":"99999.00"})",
              "422 VALOR_ACIMA_DO_SALDO");
        linha("valor com três casas", falta,
              R"({"motivo":"CREDITO","quantidade_base":"0.1","valor_resolvido":"0.001"})",
              "422 CAMPO_INVALIDO");
        // An origin is checked even for a motive that needs none.
        for (const auto &[nome, origem] :
             {std::pair{"origem pendente", "{pendente}"}, std::pair{"origem estornada", "{estornada}"},
              std::pair{"origem de outro fornecedor", "{outra}"}, std::pair{"origem inexistente", "77"}})
            QTest::addRow("%s", nome)
                << falta
                << QStringLiteral(R"({"motivo":"CREDITO","quantidade_base":"0.1","valor_resolvido":"0",)"
                                  R"("id_compra_entrada_origem":%1})")
                       .arg(QLatin1String(origem))
                << QStringLiteral("422 ENTRADA_ORIGEM_INVALIDA");
        // These reasons refer to something that happened elsewhere, so they need an entry or an
        // explanation. An observation of blanks and a null origin both count as not given.
        for (const auto &[motivo, alvo] :
             {std::pair{"COMPLEMENTO", falta}, std::pair{"SUBSTITUICAO", falta},
              std::pair{"DESFAZIMENTO", falta}, std::pair{"NOTA_COMPLEMENTAR", sobra}})
            QTest::addRow("%s sem entrada nem observação", motivo)
                << alvo
                << QStringLiteral(
                       R"({"motivo":"%1","quantidade_base":"0.1","valor_resolvido":"0","observacao":"  ",)"
                       R"("id_compra_entrada_origem":null})")
                       .arg(QLatin1String(motivo))
                << QStringLiteral("422 ENTRADA_OU_OBSERVACAO_OBRIGATORIA");
        // Nothing is left to settle. That is a conflict with the present state, 409, whatever the
        // quantity.
        linha("já acertada por inteiro", QStringLiteral("S 0.200000 KG"),
              R"({"motivo":"DEVOLUCAO","quantidade_base":"0.1","valor_resolvido":"0"})",
              "409 DIVERGENCIA_RESOLVIDA");
        // The target is left empty, and the test puts in an id that no divergence has.
        linha("divergência desconhecida", QString(),
              R"({"motivo":"CREDITO","quantidade_base":"0.1","valor_resolvido":"0"})",
              "404 REGISTRO_NAO_ENCONTRADO");
    }

    // Every refusal answers its code and leaves the divergences as they were.
    void comprasDivergenciasAcertoRecusado()
    {
        QFETCH(QString, alvo);
        QFETCH(QString, corpo);
        QFETCH(QString, esperado);
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        // Created just for the row that needs it. Received and charged quantities are equal, so
        // the entry is finished without leaving a divergence of its own.
        if (corpo.contains(QStringLiteral("{outra}"))) {
            const TReferenciasDivergencias referencias = ReferenciasDivergencias();
            const QJsonObject outra =
                AgirNaEntradaTeste(CriarEntradaTeste(EntradaDivergenteTeste(
                                       referencias.SerraVerde, referencias.Local, referencias.Acucar,
                                       {QStringLiteral("1")}, {{QStringLiteral("1"), 1}})),
                                   QStringLiteral("finalizar"));
            corpo.replace(QStringLiteral("{outra}"), QString::number(Id64De(outra, "id_compra_entrada")));
        }
        // Replaces the marks for the demo's pending and reversed entries; in bodies without them
        // this changes nothing.
        corpo
            .replace(QStringLiteral("{pendente}"),
                     QString::number(Id64De(EntradaDemonstracao(QStringLiteral("P")), "id_compra_entrada")))
            .replace(QStringLiteral("{estornada}"),
                     QString::number(Id64De(EntradaDemonstracao(QStringLiteral("E")), "id_compra_entrada")));
        // The id is far above those given out during a test, so it certainly does not exist.
        const qint64 id = alvo.isEmpty() ? qint64(3999999999) : DivergenciaDemonstracao(alvo);
        QVERIFY(id > 0);
        // Taken after the extra entry was made, so that the comparison covers the refused request
        // alone.
        const QJsonArray antes = ListaDivergencias();
        const QJsonObject divergenciaAntes = Divergencia(id);
        const THTTPResposta resposta = Resolver(id, corpo);
        QCOMPARE(StatusECodigo(resposta), esperado);
        QVERIFY(!MensagemErro(resposta).isEmpty());
        QCOMPARE(ListaDivergencias(), antes);
        // For the unknown id both sides are the body of the not-found answer; for the others, the
        // full record with its settlements.
        QCOMPARE(Divergencia(id), divergenciaAntes);
    }

    // Reversing an entry takes back the divergences nobody settled and keeps a settled one with its history;
    // the reversed entry is no longer an origin of settlements.
    void comprasDivergenciasEstorno()
    {
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        const TReferenciasDivergencias referencias = ReferenciasDivergencias();
        const QString doFornecedor = QStringLiteral("&id_fornecedor=%1").arg(referencias.SerraVerde);
        // One shortage of 2 and one surplus of 2.5. Just the surplus gets a settlement, so the
        // reversal meets both cases.
        const QJsonObject finalizada =
            AgirNaEntradaTeste(CriarEntradaTeste(EntradaDivergenteTeste(
                                   referencias.SerraVerde, referencias.Local, referencias.Acucar,
                                   {QStringLiteral("8"), QStringLiteral("12.5")},
                                   {{QStringLiteral("10"), 1}, {QStringLiteral("10"), 2}})),
                               QStringLiteral("finalizar"));
        const QJsonArray registradas = ListaDivergencias(doFornecedor);
        QCOMPARE(registradas.size(), 2);
        // Within the entry the shortage comes first, as it belongs to the first line.
        const qint64 falta = Id64De(registradas.at(0), "id_compra_divergencia");
        const qint64 sobra = Id64De(registradas.at(1), "id_compra_divergencia");
        // Settles 1 of the 2.5 kilos at their value of 4.10. A part is enough for the divergence
        // to count as touched.
        QCOMPARE(
            StatusECodigo(Resolver(sobra, QStringLiteral(R"({"motivo":"DEVOLUCAO","quantidade_base":"1",)"
                                                         R"("valor_resolvido":"4.10"})"))),
            QStringLiteral("201"));
        const QJsonObject acertada = Divergencia(sobra);

        // The version read at finishing still holds: the settlement belongs to the divergence and
        // did not change the entry.
        AgirNaEntradaTeste(finalizada, QStringLiteral("estornar"));
        const QJsonArray restantes = ListaDivergencias(doFornecedor);
        QCOMPARE(restantes.size(), 1);
        QCOMPARE(Id64De(restantes.at(0), "id_compra_divergencia"), sobra);
        // The reversal must not alter the record that remains, not even its settlements.
        QCOMPARE(Divergencia(sobra), acertada);
        QCOMPARE(StatusECodigo(Pedir("GET", QStringLiteral("/compras/divergencias/%1").arg(falta))),
                 QStringLiteral("404 REGISTRO_NAO_ENCONTRADO"));
        // The quantity is within the 1.5 still open and the reason fits a surplus, so the refusal
        // concerns the origin.
        QCOMPARE(StatusECodigo(
                     Resolver(sobra, QStringLiteral(R"({"motivo":"DEVOLUCAO","quantidade_base":"0.1",)"
                                                    R"("valor_resolvido":"0","id_compra_entrada_origem":%1})")
                                         .arg(Id64De(finalizada, "id_compra_entrada")))),
                 QStringLiteral("422 ENTRADA_ORIGEM_INVALIDA"));
    }

    // The demo's lots, listed by product description and searched by product, internal code or lot code.
    void produtosLotesDemonstracao_data()
    {
        QTest::addColumn<QString>("pesquisa");
        QTest::addColumn<QStringList>("lotes");
        // Sorted by the product's description and not by the lot's code: by code the second would
        // come first.
        QTest::newRow("todos") << QString() << QStringList{QStringLiteral("L2611"), QStringLiteral("GL-01")};
        QTest::newRow("produto") << QStringLiteral("glicose") << QStringList{QStringLiteral("GL-01")};
        // A part of the code in lower case is enough.
        QTest::newRow("lote") << QStringLiteral("l26") << QStringList{QStringLiteral("L2611")};
        QTest::newRow("nenhum") << QStringLiteral("xyz") << QStringList{};
    }
    void produtosLotesDemonstracao()
    {
        // Compares the codes in the order received, so the rows check the sorting together with
        // the search.
        QFETCH(QString, pesquisa);
        QFETCH(QStringList, lotes);
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        QStringList lidos;
        for (const QJsonValue &lote :
             DadosDe(Pedir("GET", QStringLiteral("/produtos-lotes?pagina=1&tamanho_pagina=50&pesquisa=") +
                                      QString::fromLatin1(QUrl::toPercentEncoding(pesquisa)))))
            lidos.append(lote.toObject().value(QStringLiteral("codigo_lote")).toString());
        QCOMPARE(lidos, lotes);
    }

    // A correction of the demo's coffee lot (version 1, expiry control): what is refused, with its status
    // and code, and what is kept, with the history that answers it.
    void produtosLotesCorrecoes_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QJsonValue>("fabricacao");
        QTest::addColumn<QJsonValue>("validade");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<int>("versao");
        QTest::addColumn<QString>("esperado");
        const QJsonValue nulo(QJsonValue::Null);
        // Takes the texts as narrow strings and decodes them as UTF-8, since the expected results
        // contain arrows and accents.
        const auto linha = [](const char *ANome, const char *ACodigo, const QJsonValue &AFabricacao,
                              const QJsonValue &AValidade, const char *AMotivo, int AVersao,
                              const char *AEsperado) {
            QTest::newRow(ANome) << QString::fromUtf8(ACodigo) << AFabricacao << AValidade
                                 << QString::fromUtf8(AMotivo) << AVersao << QString::fromUtf8(AEsperado);
        };
        const QJsonValue nov2026(QStringLiteral("2026-11"));
        const QJsonValue mai2027(QStringLiteral("2027-05"));
        // Code and reason are sent with blanks and kept without them. The expected text is the lot
        // after the correction, then the step in its history: codes, reason and versions.
        linha("código e validade corrigidos", " L2611-B ", nov2026, QStringLiteral("2027-06-30"),
              " Etiqueta ", 1, "200 L2611-B 2026-11 2027-06-30 2 | L2611 → L2611-B Etiqueta 1 → 2");
        // A year and a month of the same year are not in conflict, since the goods may have been
        // made before May. Partial dates are compared by what they have in common.
        linha("ano de fabricação e mês de validade do mesmo ano", "L2611", QStringLiteral("2027"), mai2027,
              "x", 1, "200 L2611 2027 2027-05 2 | L2611 → L2611 x 1 → 2");
        linha("versão antiga", "L2611", nov2026, mai2027, "x", 0, "409 VERSAO_DESATUALIZADA");
        linha("motivo em branco", "L2611", nov2026, mai2027, "  ", 1, "422 CAMPO_OBRIGATORIO");
        linha("código em branco", " ", nov2026, mai2027, "x", 1, "422 CAMPO_OBRIGATORIO");
        // Both are months, so they can be compared fully, and June comes after May.
        linha("fabricação depois da validade", "L2611", QStringLiteral("2027-06"), mai2027, "x", 1,
              "422 LOTE_INVALIDO");
        // The coffee is under expiry control, so the date may be corrected but not removed.
        linha("validade exigida", "L2611", nov2026, nulo, "x", 1, "422 LOTE_INVALIDO");
        linha("mês inexistente", "L2611", nov2026, QStringLiteral("2027-13"), "x", 1, "422 LOTE_INVALIDO");
        // The second lot is put in by the test. Two lots of one product may not share a code.
        linha("código de outro lote do produto", "L-OUTRO", nov2026, mai2027, "x", 1, "409 LOTE_DUPLICADO");
    }
    void produtosLotesCorrecoes()
    {
        QFETCH(QString, codigo);
        QFETCH(QJsonValue, fabricacao);
        QFETCH(QJsonValue, validade);
        QFETCH(QString, motivo);
        QFETCH(int, versao);
        QFETCH(QString, esperado);
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        // Another lot of the same product, as a later document would have brought it in.
        const qint64 id = FSimulador->ComEstado([](TEstadoSimulador &AEstado) {
            // A reference to the simulator's own list. The coffee is copied out of it next,
            // because registering another lot may move the elements.
            std::vector<TLoteSimulado> &lotes = LotesSimulados(AEstado);
            const TLoteSimulado cafe =
                *std::find_if(lotes.begin(), lotes.end(),
                              [](const TLoteSimulado &ALote) { return ALote.Codigo == "L2611"; });
            // Takes company and product from the coffee, so the two lots compete for codes. Its
            // id, 900, is chosen by the test.
            RegistrarLoteSimulado(AEstado, {900, cafe.IdEmpresa, cafe.IdProduto, "L-OUTRO", "", "2028"});
            return cafe.Id;
        });
        const QString caminho = QStringLiteral("/produtos-lotes/%1").arg(id);
        const QJsonObject corpo{{QStringLiteral("codigo_lote"), codigo},
                                {QStringLiteral("fabricado_em"), fabricacao},
                                {QStringLiteral("valido_ate"), validade},
                                {QStringLiteral("motivo"), motivo},
                                {QStringLiteral("versao"), versao}};
        const THTTPResposta resposta =
            Pedir("POST", caminho + QStringLiteral("/correcoes"),
                  QString::fromUtf8(QJsonDocument(corpo).toJson(QJsonDocument::Compact)));
        // Read in both cases: after a refusal it must be untouched, after a success it must equal
        // the answer.
        const QJsonObject lote = ObjetoDe(Pedir("GET", caminho));
        if (resposta.CodigoStatus() != 200) {
            QCOMPARE(StatusECodigo(resposta), esperado);
            QVERIFY(!MensagemErro(resposta).isEmpty());
            // Still at version 1 and without a history: a refused correction leaves no trace.
            QCOMPARE(lote.value(QStringLiteral("versao")).toInt(), 1);
            QVERIFY(lote.value(QStringLiteral("correcoes")).toArray().isEmpty());
            return;
        }
        QCOMPARE(ObjetoDe(resposta), lote);
        const QJsonObject correcao = lote.value(QStringLiteral("correcoes")).toArray().at(0).toObject();
        // Goes through a variant so that numbers such as the version and texts such as the code
        // can be joined alike. A missing member gives an empty text.
        const auto texto = [](const QJsonObject &AObjeto, const char *ANome) {
            return AObjeto.value(QLatin1String(ANome)).toVariant().toString();
        };
        QCOMPARE(StatusECodigo(resposta) + QLatin1Char(' ') + texto(lote, "codigo_lote") + QLatin1Char(' ') +
                     texto(lote, "fabricado_em") + QLatin1Char(' ') + texto(lote, "valido_ate") +
                     QLatin1Char(' ') + texto(lote, "versao") + QStringLiteral(" | ") +
                     texto(correcao, "codigo_anterior") + QStringLiteral(" → ") +
                     texto(correcao, "codigo_novo") + QLatin1Char(' ') + texto(correcao, "motivo") +
                     QLatin1Char(' ') + texto(correcao, "versao_anterior") + QStringLiteral(" → ") +
                     texto(correcao, "versao_nova"),
                 esperado);
        // The history has to say who made the correction and when, but the exact values are not
        // part of the rows.
        QVERIFY(!texto(correcao, "nome_usuario").isEmpty());
        QVERIFY(LerInstanteUtc(texto(correcao, "corrigido_em_utc")).isValid());
    }

    // A corrected code is the lot's from then on: a document naming the new code brings in the same lot,
    // and one naming the old code a new lot.
    void produtoLoteRenomeadoNosDocumentos()
    {
        EntrarComContexto(QStringLiteral("admin"), QStringLiteral("admin123"), 1, 101);
        QJsonObject lote;
        // Before the correction just one lot matches this text, so taking the last row is the same
        // as taking that one.
        for (const QJsonValue &linha :
             DadosDe(Pedir("GET", QStringLiteral("/produtos-lotes?pesquisa=L2611"))))
            lote = linha.toObject();
        const qint64 id = qint64(lote.value(QStringLiteral("id_produto_lote")).toDouble());
        const QJsonObject corpo{{QStringLiteral("codigo_lote"), QStringLiteral("L2611-B")},
                                {QStringLiteral("fabricado_em"), QStringLiteral("2026-11")},
                                {QStringLiteral("valido_ate"), QStringLiteral("2027-05")},
                                {QStringLiteral("motivo"), QStringLiteral("Etiqueta")},
                                {QStringLiteral("versao"), 1}};
        QCOMPARE(StatusECodigo(Pedir("POST", QStringLiteral("/produtos-lotes/%1/correcoes").arg(id),
                                     QString::fromUtf8(QJsonDocument(corpo).toJson(QJsonDocument::Compact)))),
                 QStringLiteral("200"));

        const TFamiliaEstoqueTeste &f = GFamiliasEstoque.at(1);
        const int apresentacao =
            IdApresentacao(ProdutoEstoque(f, QStringLiteral("Café torrado e moído 500 g")), 0);
        // Two base units divided over two lots, the corrected code and the former one, with the
        // same expiry.
        const QJsonArray itens{LinhaEstoqueTeste(
            apresentacao, QStringLiteral("2"), QStringLiteral("9.60000000"),
            {LoteTeste(QStringLiteral("L2611-B"), QStringLiteral("1"), QStringLiteral("2027-05")),
             LoteTeste(QStringLiteral("L2611"), QStringLiteral("1"), QStringLiteral("2027-05"))})};
        const QJsonObject documento = ObjetoDe(Pedir(
            "POST", f.Rota, CorpoEstoqueTeste(f, IdLocalEstoque(f, QStringLiteral("01")), QString(), itens)));
        const QJsonArray lotes = documento.value(QStringLiteral("itens"))
                                     .toArray()
                                     .at(0)
                                     .toObject()
                                     .value(QStringLiteral("lotes"))
                                     .toArray();
        QCOMPARE(lotes.size(), 2);
        // The lot renamed before is recognised by its new code, so the document refers to the
        // existing id.
        QCOMPARE(qint64(lotes.at(0).toObject().value(QStringLiteral("id_produto_lote")).toDouble()), id);
        // The former code is free again and stands for a lot of its own, not for an alias of the
        // renamed one.
        QVERIFY(qint64(lotes.at(1).toObject().value(QStringLiteral("id_produto_lote")).toDouble()) != id);
        // The old code is contained in the new one, so the search that found one lot at the start
        // finds both now.
        QCOMPARE(DadosDe(Pedir("GET", QStringLiteral("/produtos-lotes?pesquisa=L2611"))).size(), 2);
    }
};

// The class has Q_OBJECT and is defined in a source file, so the code moc generates for it must be
// included below, after the complete definition.
QUELVORA_TESTE_GUILESS_MAIN(tst_api_simulador, TTesteAPISimulador)

} // namespace tst_api_simulador

#include "tst_api_simulador.moc"
