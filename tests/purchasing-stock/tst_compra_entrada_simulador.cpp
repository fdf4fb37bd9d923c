/*
 * Checks the goods-receipt endpoints of an API simulator, started once for the whole run, by
 * sending JSON and multipart requests through a logged-in session and comparing the answers.
 * initTestCase looks up the supplier, stock location and products that later bodies are built
 * from, so it has to succeed first. The builder helpers make plain JSON bodies, which the tests
 * alter before sending. All tests share one simulator and its stored entries, so order matters:
 * the repeated-invoice checks need the invoice that the first envioNFe row stores.
 */
#include "framework/domain/plataforma.h"
#include "framework/http/http.h"
#include "framework/session/sessao.h"
#include "purchasing-stock/compra_nfe_acesso_remoto.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_simulador.h"
#include "tools/api-simulator/simulador_api.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_compra_entrada_simulador {

namespace {

// A body that is not a JSON object gives an empty object, and reading an absent member from it
// gives zero or empty text. A malformed answer therefore surfaces as a failed comparison in the
// caller, not as a crash here.
QJsonObject ObjetoDe(const THTTPResposta &AResposta)
{
    return QJsonDocument::fromJson(AResposta.CorpoBruto()).object();
}

// QJsonDocument produces UTF-8 bytes while the request helpers take the body as a QString, so the
// bytes are decoded as UTF-8 to keep accented text intact.
QString Compacto(const QJsonObject &AObjeto)
{
    return QString::fromUtf8(QJsonDocument(AObjeto).toJson(QJsonDocument::Compact));
}

// JSON numbers are held as doubles when read this way, which is exact for whole numbers up to
// 2^53. A member that is absent or not a number gives 0, so a request built from a failed creation
// asks for entry 0.
qint64 Id(const QJsonObject &AObjeto, const QString &ANome)
{
    return qint64(AObjeto.value(ANome).toDouble());
}

// The demo NF-e the simulator's README points people to.
QByteArray NFeDemonstracao()
{
    // The path is joined at compile time, so QUELVORA_FONTES must expand to a string literal, not
    // to a variable or a bare path.
    QFile arquivo(
        QStringLiteral(QUELVORA_FONTES "/tools/api-simulator/demonstracao/nfe_atacadao_paulista.xml"));
    // An unreadable file gives an empty array, not an error. envioNFe checks for that before it
    // uploads, so a wrong source path is reported as such and not as a refused invoice.
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    return arquivo.readAll();
}

// Amounts and rates travel as decimal text, never as JSON numbers, so the digits compared later
// are exactly those sent. The last argument is the part of the tax that can be recovered, which
// the server adds up per line: see valor_tributos_recuperaveis in idaEVoltaMantemCadaMembro.
QJsonObject Tributo(const QString &ATipo, const QString &ASituacao, const QString &ABase,
                    const QString &AAliquota, const QString &AValor, const QString &ACredito)
{
    return {{u"tipo_tributo"_s, ATipo}, {u"codigo_situacao"_s, ASituacao}, {u"base_calculo"_s, ABase},
            {u"aliquota"_s, AAliquota}, {u"valor_tributo"_s, AValor},      {u"valor_credito"_s, ACredito}};
}

} // namespace

// The goods receipts of the API simulator spoken to in raw HTTP, as the client's classes speak: what an entry
// keeps, what finishing it would record, how it moves the purchase orders, and the NF-e upload.
class TTesteCompraEntradaSimulador final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSimuladorAPI> FSimulador;
    // Declared after the simulator so that it is destroyed before it, should cleanupTestCase not
    // have released both already.
    std::unique_ptr<TSessaoGerenciador> FSessao;
    // These ids hold 0 until initTestCase fills them, and 0 also means "not found". The builders
    // below put them straight into the bodies, so nothing that uses them may run earlier.
    int FFornecedor = 0;
    int FLocal = 0;
    int FAcucar = 0;   // presentation "Quilograma", 3 decimals
    int FSabonete = 0; // presentation "Unidade"

    // Token, company and operating unit are read from the session on each call, so a change in the
    // session takes effect on the next request. The body is used for POST and PUT and ignored
    // otherwise. A method name other than POST, PUT or DELETE goes out as a GET, so a misspelt one
    // is not reported here.
    THTTPResposta Pedir(const QByteArray &AMetodo, const QString &ACaminho, const QString &ACorpo = QString())
    {
        THTTP &http = *FSessao->ClienteHTTP();
        const QString token = FSessao->ObterTokenAcesso();
        const int empresa = FSessao->IdEmpresa();
        const int unidade = FSessao->IdUnidadeOper();
        if (AMetodo == "POST")
            return http.PostComEmpresaUnidadeOp(ACaminho, ACorpo, token, empresa, unidade);
        if (AMetodo == "PUT")
            return http.PutComEmpresaUnidadeOp(ACaminho, ACorpo, token, empresa, unidade);
        if (AMetodo == "DELETE")
            return http.DeleteComEmpresaUnidadeOp(ACaminho, token, empresa, unidade);
        return http.GetComEmpresaUnidadeOp(ACaminho, token, empresa, unidade);
    }

    // The upload does not go through Pedir because its body is multipart: the stock location as a
    // text field and the XML as a file part. The raw response is returned unchecked, since
    // envioNFe expects refusals as well as success.
    THTTPResposta Enviar(const QByteArray &AXML, int ALocal)
    {
        TDadosFormularioMultipart formulario;
        formulario.AdicionarCampo(u"id_local_estoque"_s, QString::number(ALocal));
        formulario.AdicionarArquivo(u"arquivo"_s, u"nota.xml"_s, "application/xml", AXML);
        return FSessao->ClienteHTTP()->PostMultipartComEmpresaUnidadeOp(
            u"/compras/entradas/importacoes-xml"_s, formulario, FSessao->ObterTokenAcesso(),
            FSessao->IdEmpresa(), FSessao->IdUnidadeOper());
    }

    // Finds a product by its exact description, accents included, among the first 50 listed, and
    // returns the id of its first presentation. No match returns 0, which initTestCase turns into
    // a failure.
    int Apresentacao(const QString &AProduto)
    {
        const QJsonArray produtos =
            ObjetoDe(Pedir("GET", u"/compras/entradas/opcoes-produtos?pagina=1&tamanho_pagina=50"_s))
                .value(u"dados"_s)
                .toArray();
        for (const QJsonValue &produto : produtos)
            if (produto[u"descricao_produto"_s].toString() == AProduto)
                return produto[u"apresentacoes"_s][0][u"id_produto_apresentacao"_s].toInt();
        return 0;
    }

    // Fetched again on every call, because the tests compare the list before and after an entry is
    // finished or reversed. Needs FFornecedor, so it is only useful after initTestCase.
    QJsonArray Pendentes()
    {
        return ObjetoDe(
                   Pedir("GET", u"/compras/entradas/itens-pendentes?id_fornecedor=%1"_s.arg(FFornecedor)))
            .value(u"dados"_s)
            .toArray();
    }

    // A received line of AQuantidade of APresentacao, from a purchase order's item when AItemPedido > 0.
    QJsonObject Item(int AApresentacao, const QString &AQuantidade, qint64 AItemPedido = 0) const
    {
        // Without an order item the member is sent as an explicit JSON null, not left out.
        // recusasNaoGravam relies on this to tell a line tied to an order from a plain one.
        return {{u"id_compra_pedido_item"_s, AItemPedido > 0 ? QJsonValue(AItemPedido) : QJsonValue()},
                {u"id_local_estoque"_s, FLocal},
                {u"id_produto_apresentacao"_s, AApresentacao},
                {u"quantidade_apresentacao"_s, AQuantidade},
                {u"observacao"_s, QString()},
                {u"lotes"_s, QJsonArray()},
                {u"series"_s, QJsonArray()}};
    }

    // A document line of AQuantidade at APreco, linked to the received lines of AVinculos (sequence, base).
    static QJsonObject LinhaDocumento(int AApresentacao, const QString &AQuantidade, const QString &APreco,
                                      const QList<std::pair<int, QString>> &AVinculos)
    {
        // The defaults describe a plain purchased line with no discount, charges, taxes or lots,
        // and tests overwrite single members by key. The sequence in each link is the 1-based
        // position of the received line in the entry's "itens", so {1, "2.000000"} ties 2 base
        // units to the first one.
        QJsonObject linha{{u"id_produto_apresentacao"_s, AApresentacao},
                          {u"codigo_fornecedor"_s, u"F-%1"_s.arg(AApresentacao)},
                          {u"descricao_fornecedor"_s, u"Item do fornecedor"_s},
                          {u"gtin"_s, QString()},
                          {u"unidade_fornecedor"_s, u"UN"_s},
                          {u"quantidade_documento"_s, AQuantidade},
                          {u"preco_unitario"_s, APreco},
                          {u"valor_desconto"_s, u"0.00"_s},
                          {u"valor_frete"_s, u"0.00"_s},
                          {u"valor_seguro"_s, u"0.00"_s},
                          {u"valor_outras_despesas"_s, u"0.00"_s},
                          {u"cfop"_s, u"1102"_s},
                          {u"ncm"_s, QString()},
                          {u"cest"_s, QString()},
                          {u"origem_mercadoria"_s, QString()},
                          {u"bonificacao"_s, false},
                          {u"observacao"_s, QString()},
                          {u"tributos"_s, QJsonArray()},
                          {u"lotes"_s, QJsonArray()}};
        QJsonArray vinculos;
        for (const auto &[sequencia, base] : AVinculos)
            vinculos.append(
                QJsonObject{{u"sequencia_item_entrada"_s, sequencia}, {u"quantidade_base"_s, base}});
        // With no links the member is left out altogether instead of being sent as an empty array.
        // The "sem vínculo" row of divergencias takes this path.
        if (!vinculos.isEmpty())
            linha.insert(u"vinculos"_s, vinculos);
        return linha;
    }

    // Only an NFE gets model 55; other types send an empty model. The access key starts as null
    // and the instalments empty, and a document like that is accepted for a pending entry. The
    // issue instant is sent with milliseconds, which the server drops when it answers.
    static QJsonObject Documento(const QString &ATipo, const QString &ANumero, const QJsonArray &ALinhas)
    {
        return {{u"tipo_documento"_s, ATipo},
                {u"origem_documento"_s, u"DIGITACAO"_s},
                {u"modelo_documento"_s, ATipo == u"NFE"_s ? u"55"_s : QString()},
                {u"serie_documento"_s, u"1"_s},
                {u"numero_documento"_s, ANumero},
                {u"chave_acesso"_s, QJsonValue()},
                {u"emitido_em_utc"_s, u"2026-12-09T13:00:00.000Z"_s},
                {u"valor_frete"_s, u"0.00"_s},
                {u"valor_seguro"_s, u"0.00"_s},
                {u"valor_desconto"_s, u"0.00"_s},
                {u"valor_outras_despesas"_s, u"0.00"_s},
                {u"sem_pagamento"_s, false},
                {u"observacao"_s, QString()},
                {u"itens"_s, ALinhas},
                {u"parcelas"_s, QJsonArray()}};
    }

    // Supplier and receipt instant are fixed, so tests differ only in lines and documents. Array
    // positions matter: document links refer to AItens by position, counting from 1, so reordering
    // the lines changes what the links mean.
    QJsonObject Entrada(const QJsonArray &AItens, const QJsonArray &ADocumentos) const
    {
        return {{u"id_fornecedor"_s, FFornecedor},
                {u"recebido_em_utc"_s, u"2026-12-10T14:00:00.000Z"_s},
                {u"observacao"_s, QString()},
                {u"itens"_s, AItens},
                {u"documentos"_s, ADocumentos}};
    }

    // Creates an entry and returns it as the server answered, including the id and version that
    // later calls need.
    QJsonObject Criar(const QJsonObject &ACorpo)
    {
        const THTTPResposta resposta = Pedir("POST", u"/compras/entradas"_s, Compacto(ACorpo));
        // QTest::qVerify is called directly because QVERIFY returns without a value, which does
        // not compile in a method returning an object. A failure is recorded with the server's
        // text as its message, but only this method returns early: the calling test carries on
        // with an empty object.
        if (!QTest::qVerify(resposta.CodigoStatus() == 201, "CodigoStatus() == 201",
                            qPrintable(resposta.ConteudoComoTexto()), __FILE__, __LINE__))
            return {};
        return ObjetoDe(resposta);
    }

    // Sends the version found in AEntrada, so callers must pass the latest copy they received.
    // AStatus lets a test ask for a refusal, in which case the object returned is the error body
    // and not an entry.
    QJsonObject Acao(const QJsonObject &AEntrada, const QString &AAcao, int AStatus = 200)
    {
        const THTTPResposta resposta =
            Pedir("POST", u"/compras/entradas/%1/%2"_s.arg(Id(AEntrada, u"id_compra_entrada"_s)).arg(AAcao),
                  Compacto({{u"versao"_s, AEntrada.value(u"versao"_s)}}));
        if (!QTest::qVerify(resposta.CodigoStatus() == AStatus, "CodigoStatus() == AStatus",
                            qPrintable(resposta.ConteudoComoTexto()), __FILE__, __LINE__))
            return {};
        return ObjetoDe(resposta);
    }

private Q_SLOTS:
    // Qt Test runs this before the other tests and skips them all if it fails. The steps build on
    // each other: the application identity is set before the first request, the login needs the
    // running simulator's origin, and the lookups need the session.
    void initTestCase()
    {
        THTTP::ConfigurarIdentidadeAplicacao(
            TPlataformaIdentidadeAplicacao::Create(u"quelvora-erp-desktop"_s, u"0.2.0"_s, 3));
        FSimulador = std::make_unique<TSimuladorAPI>();
        QVERIFY(FSimulador->Iniciar(0) > 0);
        FSessao = EntrarComoAdministradorNoSimulador(FSimulador->Origem());
        const QJsonArray pedidos = ObjetoDe(Pedir("GET", u"/compras/pedidos?pagina=1&tamanho_pagina=50"_s))
                                       .value(u"dados"_s)
                                       .toArray();
        QVERIFY(!pedidos.isEmpty());
        // The supplier is taken from an existing purchase order, not from a supplier list, so that
        // the tests on pending order items have a supplier with orders.
        FFornecedor = pedidos.first()[u"id_fornecedor"_s].toInt();
        const QJsonArray locais =
            ObjetoDe(Pedir("GET", u"/compras/entradas/opcoes-locais"_s)).value(u"dados"_s).toArray();
        // Without a location marked as principal, FLocal stays 0 and the check below stops the
        // run. If several were marked, the last one listed would be used.
        for (const QJsonValue &local : locais)
            if (local[u"principal"_s].toBool())
                FLocal = local[u"id_local_estoque"_s].toInt();
        FAcucar = Apresentacao(u"Açúcar cristal a granel"_s);
        FSabonete = Apresentacao(u"Sabonete neutro 90 g"_s);
        // One check covers every id the builders use. Without it, a missing product would surface
        // much later as a puzzling refusal of some body.
        QVERIFY(FFornecedor > 0 && FLocal > 0 && FAcucar > 0 && FSabonete > 0);
    }
    void cleanupTestCase()
    {
        // The session goes first because its HTTP client was opened against the simulator's
        // origin, which should still exist while the session is torn down.
        FSessao.reset();
        FSimulador.reset();
    }

    // Two documents with taxes, invoice lots, fiscal codes, links and instalments, a count, and the entry
    // written back as read: every member sent comes back as sent, the count says who counted, and saving
    // what was read changes nothing but the version.
    void idaEVoltaMantemCadaMembro()
    {
        // 12.5 at 4.10 gives the 51.25 expected as valor_produtos. The discount and freight set on
        // this line further down are there to be read back and do not enter the total, which uses
        // the document's own freight of 5.00.
        QJsonObject nota = LinhaDocumento(FAcucar, u"12.500000"_s, u"4.1000"_s, {{1, u"12.500000"_s}});
        nota[u"gtin"_s] = u"7891000100103"_s;
        nota[u"valor_desconto"_s] = u"1.25"_s;
        nota[u"valor_frete"_s] = u"3.00"_s;
        nota[u"ncm"_s] = u"17019900"_s;
        nota[u"cest"_s] = u"1700100"_s;
        nota[u"origem_mercadoria"_s] = u"1"_s;
        nota[u"observacao"_s] = u"Sacos de 25 kg"_s;
        // The three taxes play different parts. ICMS is 18% of 51.25, or 9.23 rounded, and is
        // recoverable but not added to the total. IPI is 5% of 51.25, or 2.56, and is added.
        // ICMS_ST is 18% of 60.00 less the ICMS, 10.80 - 9.23 = 1.57, and is added too.
        nota[u"tributos"_s] =
            QJsonArray{Tributo(u"ICMS"_s, u"00"_s, u"51.25"_s, u"18.000000"_s, u"9.23"_s, u"9.23"_s),
                       Tributo(u"IPI"_s, u"50"_s, u"51.25"_s, u"5.000000"_s, u"2.56"_s, u"0.00"_s),
                       Tributo(u"ICMS_ST"_s, u"10"_s, u"60.00"_s, u"18.000000"_s, u"1.57"_s, u"0.00"_s)};
        // The lot quantities, 10 and 2.5, add up to the line's 12.5. The second lot has null dates
        // to show that nulls come back as nulls and not as empty text.
        nota[u"lotes"_s] = QJsonArray{QJsonObject{{u"codigo_lote"_s, u"AC01"_s},
                                                  {u"quantidade_lote"_s, u"10.000000"_s},
                                                  {u"fabricado_em"_s, u"2026-11-01"_s},
                                                  {u"valido_ate"_s, u"2027-11-01"_s}},
                                      QJsonObject{{u"codigo_lote"_s, u"AC02"_s},
                                                  {u"quantidade_lote"_s, u"2.500000"_s},
                                                  {u"fabricado_em"_s, QJsonValue()},
                                                  {u"valido_ate"_s, QJsonValue()}}};
        // A free item: price zero, flagged as a bonus and linked to the entry's second line, the
        // soap. It goes on a separate document with no payment, so it does not disturb the
        // invoice's total or instalments.
        QJsonObject brinde = LinhaDocumento(FSabonete, u"6.000000"_s, u"0.0000"_s, {{2, u"6.000000"_s}});
        brinde[u"bonificacao"_s] = true;
        QJsonObject nfe = Documento(u"NFE"_s, u"9001"_s, {nota});
        nfe[u"chave_acesso"_s] = u"35261211222333000181550010000090011000000017"_s;
        nfe[u"origem_documento"_s] = u"XML"_s;
        nfe[u"valor_frete"_s] = u"5.00"_s;
        // 51.25 - 0 + 5.00 + IPI 2.56 + ICMS-ST 1.57 = 60.38
        nfe[u"parcelas"_s] = QJsonArray{QJsonObject{{u"numero_parcela"_s, u"1"_s},
                                                    {u"vencimento"_s, u"2027-01-08"_s},
                                                    {u"valor_parcela"_s, u"30.19"_s}},
                                        QJsonObject{{u"numero_parcela"_s, u"2"_s},
                                                    {u"vencimento"_s, u"2027-02-07"_s},
                                                    {u"valor_parcela"_s, u"30.19"_s}}};
        QJsonObject interno = Documento(u"INTERNO"_s, u"B-17"_s, {brinde});
        interno[u"sem_pagamento"_s] = true;
        QJsonObject lida = Item(FSabonete, u"6"_s);
        lida[u"observacao"_s] = u"Brinde do fornecedor"_s;
        const QJsonObject corpo = Entrada({Item(FAcucar, u"12.5"_s), lida}, {nfe, interno});
        const QJsonObject criada = Criar(corpo);
        QCOMPARE(criada[u"situacao"_s].toString(), u"P"_s);
        // Before the count the member is absent altogether, not null.
        QVERIFY(!criada.contains(u"conferido_em_utc"_s));

        QJsonObject contagem{
            {u"versao"_s, criada[u"versao"_s]},
            {u"itens"_s,
             QJsonArray{QJsonObject{{u"sequencia"_s, 1},
                                    {u"quantidade_apresentacao"_s, u"12.500000"_s},
                                    {u"observacao"_s, u"Conferido na doca"_s},
                                    {u"lotes"_s, QJsonArray{QJsonObject{{u"id_produto_lote"_s, QJsonValue()},
                                                                        {u"codigo_lote"_s, u"AC01"_s},
                                                                        {u"fabricado_em"_s, u"2026-11"_s},
                                                                        {u"valido_ate"_s, QJsonValue()},
                                                                        {u"quantidade_base"_s, u"12.5"_s}}}},
                                    {u"series"_s, QJsonArray()}}}}};
        const THTTPResposta conferida =
            Pedir("POST", u"/compras/entradas/%1/conferir"_s.arg(Id(criada, u"id_compra_entrada"_s)),
                  Compacto(contagem));
        QCOMPARE(conferida.CodigoStatus(), 200);
        const QJsonObject lido =
            ObjetoDe(Pedir("GET", u"/compras/entradas/%1"_s.arg(Id(criada, u"id_compra_entrada"_s))));
        // The answer to the count must equal a fresh read, which shows that the count was stored
        // and not merely echoed.
        QCOMPARE(lido, ObjetoDe(conferida));
        QCOMPARE(lido[u"versao"_s].toInt(), criada[u"versao"_s].toInt() + 1);
        QCOMPARE(lido[u"id_usuario_conferencia"_s].toInt(), 1);
        QCOMPARE(lido[u"nome_usuario_conferencia"_s].toString(), u"Administrador do Sistema"_s);
        QVERIFY(!lido[u"conferido_em_utc"_s].toString().isEmpty());
        // QJsonObject keeps its keys sorted, so the order in which the server wrote them is lost
        // once parsed. Splitting the raw text at the quotes leaves each member name as a list
        // entry of its own, and the positions can then be compared: the count's members come
        // between those of finishing and those of reversing.
        const QStringList ordem = QString::fromUtf8(conferida.CorpoBruto()).split(u'"');
        QVERIFY(ordem.indexOf(u"id_usuario_conferencia"_s) > ordem.indexOf(u"nome_usuario_finalizacao"_s));
        QVERIFY(ordem.indexOf(u"conferido_em_utc"_s) < ordem.indexOf(u"id_usuario_estorno"_s));

        const QJsonObject item = lido[u"itens"_s][0].toObject();
        QCOMPARE(item[u"observacao"_s].toString(), u"Conferido na doca"_s);
        QCOMPARE(item[u"quantidade_base"_s].toString(), u"12.500000"_s);
        // The linked quantity is the sum brought by document links, here the single link of 12.5
        // from the invoice, and so equals what was received.
        QCOMPARE(item[u"quantidade_base_vinculada"_s].toString(), u"12.500000"_s);
        QCOMPARE(item[u"lotes"_s][0][u"fabricado_em"_s].toString(), u"2026-11"_s);
        QCOMPARE(item[u"lotes"_s][0][u"quantidade_base"_s].toString(), u"12.500000"_s);
        QCOMPARE(lido[u"itens"_s][1][u"observacao"_s].toString(), u"Brinde do fornecedor"_s);

        // Every member of every document and line sent comes back unchanged.
        const QJsonArray documentos = lido[u"documentos"_s].toArray();
        QCOMPARE(documentos.size(), 2);
        // The loops walk the members that were sent, not those received, so extra members added by
        // the server are tolerated. The member's name is the failure message, since a bare
        // mismatch would not say which one differed.
        for (qsizetype d = 0; d < documentos.size(); ++d) {
            const QJsonObject enviado = corpo[u"documentos"_s][d].toObject();
            const QJsonObject recebido = documentos.at(d).toObject();
            // Lines and instalments are skipped because the server's copies are not identical to
            // what was sent; they are compared separately. The issue instant goes out as
            // 13:00:00.000Z and comes back as 13:00:00Z, so it has its own check after the loop.
            for (auto membro = enviado.begin(); membro != enviado.end(); ++membro)
                if (membro.key() != u"itens"_s && membro.key() != u"parcelas"_s &&
                    membro.key() != u"emitido_em_utc"_s)
                    QVERIFY2(recebido.value(membro.key()) == membro.value(), qPrintable(membro.key()));
            for (qsizetype l = 0; l < enviado[u"itens"_s].toArray().size(); ++l) {
                const QJsonObject linha = enviado[u"itens"_s][l].toObject();
                const QJsonObject voltou = recebido[u"itens"_s][l].toObject();
                for (auto membro = linha.begin(); membro != linha.end(); ++membro)
                    if (membro.key() != u"lotes"_s && membro.key() != u"vinculos"_s)
                        QVERIFY2(voltou.value(membro.key()) == membro.value(), qPrintable(membro.key()));
                QCOMPARE(voltou[u"lotes"_s].toArray().size(), linha[u"lotes"_s].toArray().size());
                for (qsizetype n = 0; n < linha[u"lotes"_s].toArray().size(); ++n) {
                    QJsonObject lote = voltou[u"lotes"_s][n].toObject();
                    // The server numbers the lots from 1. Taking that number out leaves an object
                    // that must equal the one sent exactly, so here, unlike for documents and
                    // lines, an unexpected extra member is a failure.
                    QCOMPARE(lote.take(u"sequencia"_s).toInt(), int(n) + 1);
                    QCOMPARE(lote, linha[u"lotes"_s][n].toObject());
                }
                // Comparing the first link is enough because each line in this body has exactly
                // one.
                QCOMPARE(voltou[u"vinculos"_s][0][u"sequencia_item_entrada"_s],
                         linha[u"vinculos"_s][0][u"sequencia_item_entrada"_s]);
                QCOMPARE(voltou[u"vinculos"_s][0][u"quantidade_base"_s],
                         linha[u"vinculos"_s][0][u"quantidade_base"_s]);
            }
            QCOMPARE(recebido[u"parcelas"_s].toArray().size(), enviado[u"parcelas"_s].toArray().size());
        }
        QCOMPARE(documentos[0][u"emitido_em_utc"_s].toString(), u"2026-12-09T13:00:00Z"_s);
        QCOMPARE(documentos[0][u"valor_produtos"_s].toString(), u"51.25"_s);
        QCOMPARE(documentos[0][u"valor_total"_s].toString(), u"60.38"_s);
        // Adds up the recoverable part of the line's taxes: 9.23 of ICMS plus 0.00 for each of the
        // other two.
        QCOMPARE(documentos[0][u"itens"_s][0][u"valor_tributos_recuperaveis"_s].toString(), u"9.23"_s);
        QCOMPARE(documentos[0][u"parcelas"_s][1][u"vencimento"_s].toString(), u"2027-02-07"_s);

        // What was read, written back, reads the same but for the version and the change's instant.
        QJsonObject deVolta = corpo;
        // Saving needs the version just read. The one returned at creation is already one behind,
        // because the count raised it.
        deVolta[u"versao"_s] = lido[u"versao"_s];
        // The first line is rebuilt with the remark and lots that the count left on it. Sending
        // the original line would replace them and the comparison at the end would fail. The
        // second line was not counted and goes back as first sent.
        QJsonObject primeiro = Item(FAcucar, u"12.500000"_s);
        primeiro[u"observacao"_s] = u"Conferido na doca"_s;
        primeiro[u"lotes"_s] = item[u"lotes"_s];
        deVolta[u"itens"_s] = QJsonArray{primeiro, lida};
        const THTTPResposta regravada = Pedir(
            "PUT", u"/compras/entradas/%1"_s.arg(Id(criada, u"id_compra_entrada"_s)), Compacto(deVolta));
        QCOMPARE(regravada.CodigoStatus(), 200);
        QJsonObject antes = lido;
        QJsonObject depois = ObjetoDe(regravada);
        QCOMPARE(depois[u"versao"_s].toInt(), antes[u"versao"_s].toInt() + 1);
        // Both copies lose the members that a save may change: versions, change instants and the
        // ids of documents and lines. The ids are dropped so that the test does not depend on
        // whether a save keeps the rows or writes them anew.
        for (QJsonObject *objeto : {&antes, &depois}) {
            objeto->remove(u"versao"_s);
            objeto->remove(u"alterado_em_utc"_s);
            // Reading a nested JSON array gives a copy, so removing a key from an element would
            // not reach the parent. Each level is therefore rebuilt and inserted back into the
            // object that holds it.
            QJsonArray documentosSemIds;
            for (const QJsonValue &documento : objeto->value(u"documentos"_s).toArray()) {
                QJsonObject semIds = documento.toObject();
                for (const QString &volatil : {u"id_compra_documento"_s, u"uuid_compra_documento"_s,
                                               u"versao"_s, u"alterado_em_utc"_s})
                    semIds.remove(volatil);
                QJsonArray linhas;
                for (const QJsonValue &linha : semIds[u"itens"_s].toArray()) {
                    QJsonObject semId = linha.toObject();
                    semId.remove(u"id_compra_documento_item"_s);
                    linhas.append(semId);
                }
                semIds[u"itens"_s] = linhas;
                documentosSemIds.append(semIds);
            }
            objeto->insert(u"documentos"_s, documentosSemIds);
            QJsonArray itensSemIds;
            for (const QJsonValue &linha : objeto->value(u"itens"_s).toArray()) {
                QJsonObject semId = linha.toObject();
                semId.remove(u"id_compra_entrada_item"_s);
                itensSemIds.append(semId);
            }
            objeto->insert(u"itens"_s, itensSemIds);
        }
        // The count's user and instant were not removed above, so this also shows that saving an
        // entry leaves its count in place.
        QCOMPARE(depois, antes);
    }

    // What finishing would record, per document line against what its links received: every member of a
    // row is there.
    void divergencias_data()
    {
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("recebido");
        QTest::addColumn<bool>("vinculada");
        // Type, base quantity and value joined by spaces, where F is a shortage and S a surplus.
        // Empty text means that no row is expected at all.
        QTest::addColumn<QString>("esperado");
        QTest::addRow("igual") << u"10"_s << u"10"_s << true << QString();
        // 10 on the invoice and 8 received leaves 2 missing, and 2 x 4.10 = 8.20.
        QTest::addRow("falta") << u"10"_s << u"8"_s << true << u"F 2.000000 8.20"_s;
        // 12.5 received against 10 on the invoice leaves 2.5 over, and 2.5 x 4.10 = 10.25.
        QTest::addRow("sobra") << u"10"_s << u"12.5"_s << true << u"S 2.500000 10.25"_s;
        // The received quantity matches, but without a link it does not count for the line. The
        // whole line is reported missing: 10 x 4.10 = 41.00.
        QTest::addRow("sem vínculo") << u"10"_s << u"10"_s << false << u"F 10.000000 41.00"_s;
    }
    void divergencias()
    {
        QFETCH(QString, nota);
        QFETCH(QString, recebido);
        QFETCH(bool, vinculada);
        QFETCH(QString, esperado);
        // The link carries the invoiced quantity, even where more or less was received. The
        // decimals are appended as text, so "nota" must be a whole number: "10" becomes
        // "10.000000", while "12.5" would become invalid.
        const QList<std::pair<int, QString>> vinculos =
            vinculada ? QList<std::pair<int, QString>>{{1, nota + u".000000"_s}}
                      : QList<std::pair<int, QString>>{};
        const QJsonObject criada = Criar(
            Entrada({Item(FAcucar, recebido)},
                    {Documento(u"NFE"_s, u"77"_s, {LinhaDocumento(FAcucar, nota, u"4.1000"_s, vinculos)})}));
        const THTTPResposta resposta =
            Pedir("GET", u"/compras/entradas/%1/divergencias"_s.arg(Id(criada, u"id_compra_entrada"_s)));
        QCOMPARE(resposta.CodigoStatus(), 200);
        const QJsonArray linhas = ObjetoDe(resposta)[u"divergencias"_s].toArray();
        QCOMPARE(linhas.size(), esperado.isEmpty() ? 0 : 1);
        if (esperado.isEmpty())
            return;
        const QJsonObject linha = linhas.first().toObject();
        // Null counts as missing here, so the unlinked row must also fill every member, including
        // the received line's sequence.
        for (const QString &membro :
             {u"tipo_divergencia"_s, u"id_produto"_s, u"codigo_interno"_s, u"descricao_produto"_s,
              u"sigla_unidade_medida"_s, u"casas_decimais_quantidade"_s, u"sequencia_documento"_s,
              u"sequencia_entrada"_s, u"quantidade_base"_s, u"valor_divergente"_s})
            QVERIFY2(linha.contains(membro) && !linha.value(membro).isNull(), qPrintable(membro));
        QCOMPARE(linha[u"tipo_divergencia"_s].toString() + u' ' + linha[u"quantidade_base"_s].toString() +
                     u' ' + linha[u"valor_divergente"_s].toString(),
                 esperado);
        QCOMPARE(linha[u"descricao_produto"_s].toString(), u"Açúcar cristal a granel"_s);
        QCOMPARE(linha[u"sigla_unidade_medida"_s].toString(), u"KG"_s);
        QCOMPARE(linha[u"sequencia_documento"_s].toInt(), 1);
        // 0 stands for "no received line", since real sequences start at 1.
        QCOMPARE(linha[u"sequencia_entrada"_s].toInt(), vinculada ? 1 : 0);
    }

    // A line taken from a purchase order's item: finishing adds its base quantity to what the item received
    // (the item leaves the pending list once whole, the order moves on), and reversing takes it back.
    void pendentesAcompanhamFinalizacaoEEstorno()
    {
        // Takes an item of which nothing has been received, so that "0.000000" is a known state to
        // return to after the reversal. The loop does not stop at the first match, so the last one
        // in the list is used.
        QJsonObject pendente;
        for (const QJsonValue &item : Pendentes())
            if (item[u"quantidade_recebida_base"_s].toString() == u"0.000000"_s)
                pendente = item.toObject();
        QVERIFY(!pendente.isEmpty());
        const qint64 idItem = Id(pendente, u"id_compra_pedido_item"_s);
        const qint64 idPedido = Id(pendente, u"id_compra_pedido"_s);
        const QString saldo = pendente[u"quantidade_saldo_apresentacao"_s].toString();
        // Both lambdas ask the server again each time they are called, so the same call before and
        // after an action shows what that action changed.
        const auto andamento = [&] {
            return ObjetoDe(Pedir("GET", u"/compras/pedidos/%1"_s.arg(idPedido)))[u"andamento"_s].toString();
        };
        const auto pendenteAinda = [&] {
            for (const QJsonValue &item : Pendentes())
                if (Id(item.toObject(), u"id_compra_pedido_item"_s) == idItem)
                    return item[u"quantidade_recebida_base"_s].toString();
            // A word that cannot be mistaken for a quantity marks an item that has left the
            // pending list.
            return u"ausente"_s;
        };
        QCOMPARE(andamento(), u"AGUARDANDO"_s);
        const int apresentacao = pendente[u"id_produto_apresentacao"_s].toInt();
        // The entry receives the item's whole balance, so finishing it must clear the item. The
        // received line and the document line use presentation units, while the link uses base
        // units; the pending row supplies both, so no conversion is done here.
        const QJsonObject criada = Criar(
            Entrada({Item(apresentacao, saldo, idItem)},
                    {Documento(u"NFE"_s, u"5120"_s,
                               {LinhaDocumento(apresentacao, saldo, u"12.5000"_s,
                                               {{1, pendente[u"quantidade_saldo_base"_s].toString()}})})}));
        QCOMPARE(Id(criada[u"itens"_s][0].toObject(), u"numero_pedido"_s), Id(pendente, u"numero_pedido"_s));
        QCOMPARE(pendenteAinda(), u"0.000000"_s); // a pending entry received nothing yet

        const QJsonObject finalizada = Acao(criada, u"finalizar"_s);
        QCOMPARE(finalizada[u"situacao"_s].toString(), u"F"_s);
        QCOMPARE(pendenteAinda(), u"ausente"_s);
        // The item is complete but the order is only partial, so the order chosen must have
        // something else still to be received.
        QCOMPARE(andamento(), u"PARCIAL"_s);
        // The version sent is the one that finishing returned, so the refusal is about the entry's
        // situation and not about an outdated copy.
        Acao(finalizada, u"finalizar"_s, 409);

        // Uses the same copy as the refused attempt above and still succeeds, so that refusal left
        // the entry as it was.
        const QJsonObject estornada = Acao(finalizada, u"estornar"_s);
        QCOMPARE(estornada[u"situacao"_s].toString(), u"E"_s);
        QCOMPARE(pendenteAinda(), u"0.000000"_s);
        QCOMPARE(andamento(), u"AGUARDANDO"_s);
    }

    // The NF-e upload: a registered issuer gives a pending entry with one NF-e document (the recognised line
    // received and linked, the other waiting to be identified); the same invoice again is refused; an
    // issuer that is no supplier is refused with its data.
    void envioNFe_data()
    {
        QTest::addColumn<QByteArray>("cnpj");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("codigo");
        // The rows must run in this order on one simulator: this one stores the invoice that the
        // next one repeats. Run alone, the second row would have no earlier import to collide
        // with.
        QTest::addRow("fornecedor cadastrado") << QByteArray("11222333000181") << 201 << QString();
        QTest::addRow("mesma nota de novo")
            << QByteArray("11222333000181") << 409 << u"COMPRA_NFE_JA_IMPORTADA"_s;
        QTest::addRow("fornecedor ausente")
            << QByteArray("11444777000161") << 422 << u"COMPRA_NFE_FORNECEDOR_AUSENTE"_s;
    }
    void envioNFe()
    {
        QFETCH(QByteArray, cnpj);
        QFETCH(int, status);
        QFETCH(QString, codigo);
        QByteArray xml = NFeDemonstracao();
        QVERIFY(!xml.isEmpty());
        // Both numbers have 14 digits, so the access key keeps its length. For the registered
        // supplier the replacement changes nothing, which makes the second row send the very same
        // bytes.
        xml.replace("11222333000181", cnpj); // the issuer and the issuer's part of the access key
        const THTTPResposta resposta = Enviar(xml, FLocal);
        QCOMPARE(resposta.CodigoStatus(), status);
        const QJsonObject corpo = ObjetoDe(resposta);
        if (status != 201) {
            QCOMPARE(corpo[u"codigo"_s].toString(), codigo);
            QVERIFY(!corpo[u"mensagem"_s].toString().isEmpty());
            // Only this refusal is checked for the issuer's data, which is what a client needs to
            // register the supplier. The whole object is compared, so a member added or dropped by
            // the server fails the test.
            if (codigo == u"COMPRA_NFE_FORNECEDOR_AUSENTE"_s)
                QCOMPARE(corpo[u"emitente"_s].toObject(),
                         (QJsonObject{{u"cpf_cnpj"_s, u"11444777000161"_s},
                                      {u"razao_social"_s, u"Atacadão Paulista Comércio Ltda."_s},
                                      {u"nome_fantasia"_s, u"Atacadão Paulista"_s},
                                      {u"inscricao_estadual"_s, u"111222333444"_s},
                                      {u"logradouro"_s, u"Rua das Indústrias"_s},
                                      {u"numero"_s, u"1500"_s},
                                      {u"complemento"_s, u"Galpão 3"_s},
                                      {u"bairro"_s, u"Distrito Industrial"_s},
                                      {u"codigo_ibge_cidade"_s, 3550308},
                                      {u"nome_cidade"_s, u"São Paulo"_s},
                                      {u"sigla_estado"_s, u"SP"_s},
                                      {u"cep"_s, u"01000000"_s},
                                      {u"telefone"_s, u"1130000000"_s}}));
            return;
        }
        QCOMPARE(corpo[u"chave_acesso"_s].toString(), u"35261211222333000181550010000046011234567890"_s);
        QCOMPARE(corpo[u"itens_da_nota"_s].toInt(), 2);
        // Both invoice lines are kept in the document, but only the recognised one becomes a
        // received line. That is why the entry below has one item while its document has two.
        QCOMPARE(corpo[u"itens_reconhecidos"_s].toInt(), 1);
        const QJsonObject entrada =
            ObjetoDe(Pedir("GET", u"/compras/entradas/%1"_s.arg(Id(corpo, u"id_entrada"_s))));
        QCOMPARE(entrada[u"situacao"_s].toString(), u"P"_s);
        QCOMPARE(entrada[u"id_fornecedor"_s].toInt(), FFornecedor);
        QCOMPARE(entrada[u"itens"_s].toArray().size(), 1);
        QCOMPARE(entrada[u"itens"_s][0][u"id_produto_apresentacao"_s].toInt(), FAcucar);
        QCOMPARE(entrada[u"itens"_s][0][u"id_local_estoque"_s].toInt(), FLocal);
        // The import also creates the link between invoice line and received line, so the full 25
        // is already covered by the document.
        QCOMPARE(entrada[u"itens"_s][0][u"quantidade_base_vinculada"_s].toString(), u"25.000000"_s);
        const QJsonArray documentos = entrada[u"documentos"_s].toArray();
        QCOMPARE(documentos.size(), 1);
        const QJsonObject nfe = documentos.first().toObject();
        QCOMPARE(nfe[u"tipo_documento"_s].toString() + u' ' + nfe[u"modelo_documento"_s].toString() + u' ' +
                     nfe[u"serie_documento"_s].toString() + u' ' + nfe[u"numero_documento"_s].toString(),
                 u"NFE 55 1 4601"_s);
        QCOMPARE(nfe[u"emitido_em_utc"_s].toString(), u"2026-12-09T13:15:00Z"_s);
        // 158.90 of goods + 12.00 of freight + IPI 2.82 + ICMS-ST 3.05
        QCOMPARE(nfe[u"valor_total"_s].toString(), u"176.77"_s);
        const QJsonObject desconhecida = nfe[u"itens"_s][1].toObject();
        // An unrecognised line is stored with a null presentation but keeps the supplier's code,
        // CEST and taxes, so it can still be matched to a product later.
        QVERIFY(desconhecida[u"id_produto_apresentacao"_s].isNull());
        QCOMPARE(desconhecida[u"codigo_fornecedor"_s].toString(), u"ATP-DET500"_s);
        QCOMPARE(desconhecida[u"cest"_s].toString(), u"1100100"_s);
        QCOMPARE(desconhecida[u"tributos"_s].toArray().size(), 3);
        QCOMPARE(nfe[u"itens"_s][0][u"lotes"_s][0][u"codigo_lote"_s].toString(), u"AC2612"_s);
        // Nothing can be finished while a line of the invoice is not identified.
        Acao(entrada, u"finalizar"_s, 422);
    }

    // The upload client over the simulator, after the demo invoice went in above: the same invoice again is
    // the server's refusal as it words it; an issuer that is no supplier comes back as the supplier exception
    // carrying the invoice's issuer. The file is read from a folder whose name is beyond ASCII.
    void envioNFePeloCliente()
    {
        QTemporaryDir pasta;
        QVERIFY(pasta.isValid());
        // The client wants a shared pointer, but FSessao keeps ownership. The empty deleter stops
        // the session from being destroyed when this pointer goes away at the end of the test; the
        // pointer must not outlive FSessao.
        const std::shared_ptr<ISessaoContextoAutenticado> contexto(FSessao.get(),
                                                                   [](ISessaoContextoAutenticado *) {});
        const TCompraNFeAcessoRemoto api(FSessao->ClienteHTTP(), contexto);
        const auto importar = [&](const QByteArray &ACnpj) {
            QByteArray xml = NFeDemonstracao();
            xml.replace("11222333000181", ACnpj);
            const QString caminho =
                pasta.filePath(u"Notas de dezembro/nota %1.xml"_s.arg(QString::fromLatin1(ACnpj)));
            // Opening a file for writing does not create its folder, so the subfolder has to exist
            // first.
            QDir().mkpath(QFileInfo(caminho).absolutePath());
            QFile arquivo(caminho);
            if (arquivo.open(QIODevice::WriteOnly))
                arquivo.write(xml);
            // QFile buffers what is written. Closing it before the import makes sure that the
            // client, which opens the file by its path, reads the whole XML.
            arquivo.close();
            api.Importar(caminho, FLocal);
        };
        try {
            importar("11222333000181");
            // Reached only if the import threw nothing. An exception of a type not caught here
            // leaves the test function and is not taken for the expected refusal.
            QFAIL("a mesma nota entrou duas vezes");
        } catch (const EHTTPErro &erro) {
            QCOMPARE(erro.CodigoStatusHTTP(), 409);
            QCOMPARE(erro.CodigoErro(), u"COMPRA_NFE_JA_IMPORTADA"_s);
            QVERIFY(!erro.Message().isEmpty());
        }
        try {
            importar("11444777000161");
            QFAIL("um emitente sem cadastro foi aceito");
        } catch (const ECompraNFeFornecedorNaoCadastrado &erro) {
            QVERIFY(!erro.Message().isEmpty());
            const TCompraNFeEmitente &emitente = erro.Emitente();
            // Joining the fields into one text lets a single comparison cover them and show all
            // their values when one differs.
            QCOMPARE(emitente.CPFouCNPJ + u'|' + emitente.RazaoSocial + u'|' + emitente.Complemento + u'|' +
                         QString::number(emitente.CodigoIbgeCidade) + u'|' + emitente.NomeCidade,
                     u"11444777000161|Atacadão Paulista Comércio Ltda.|Galpão 3|3550308|São Paulo"_s);
        }
    }

    // Bodies the server refuses store nothing: the list of the supplier's entries is the same afterwards.
    void recusasNaoGravam_data()
    {
        // Each row names one defect to put into a simple invoice of 2 x 4.00 = 8.00. The expected
        // text joins the HTTP status and the error code, so a refusal for another reason does not
        // pass.
        QTest::addColumn<QString>("defeito");
        QTest::addColumn<QString>("esperado");
        QTest::addRow("vínculo a linha inexistente") << u"vinculo"_s << u"422 VINCULO_INVALIDO"_s;
        QTest::addRow("parcelas que não somam o total") << u"parcelas"_s << u"422 PARCELAS_DIVERGENTES"_s;
        QTest::addRow("sem pagamento com parcelas") << u"sem-pagamento"_s << u"422 PARCELAS_SEM_PAGAMENTO"_s;
        QTest::addRow("chave com 43 dígitos") << u"chave"_s << u"422 CHAVE_ACESSO_INVALIDA"_s;
        QTest::addRow("item de pedido de outro produto") << u"pedido"_s << u"422 ITEM_PEDIDO_INVALIDO"_s;
        QTest::addRow("tributo desconhecido") << u"tributo"_s << u"422 CAMPO_INVALIDO"_s;
        QTest::addRow("documentos ausentes") << u"documentos"_s << u"400 REQUISICAO_INVALIDA"_s;
    }
    void recusasNaoGravam()
    {
        QFETCH(QString, defeito);
        QFETCH(QString, esperado);
        QJsonObject linha = LinhaDocumento(FAcucar, u"2"_s, u"4.0000"_s, {{1, u"2.000000"_s}});
        QJsonObject documento = Documento(u"NFE"_s, u"88"_s, {});
        QJsonObject item = Item(FAcucar, u"2"_s);
        // The entry has a single received line, so sequence 2 points at nothing.
        if (defeito == u"vinculo"_s)
            linha[u"vinculos"_s] = QJsonArray{
                QJsonObject{{u"sequencia_item_entrada"_s, 2}, {u"quantidade_base"_s, u"2.000000"_s}}};
        if (defeito == u"tributo"_s)
            linha[u"tributos"_s] =
                QJsonArray{Tributo(u"ISS"_s, u"00"_s, u"8.00"_s, u"5.000000"_s, u"0.40"_s, u"0.00"_s)};
        // Falls one cent short of the 8.00 total, which is enough to be refused: instalments have
        // no tolerance here.
        if (defeito == u"parcelas"_s || defeito == u"sem-pagamento"_s)
            documento[u"parcelas"_s] = QJsonArray{QJsonObject{{u"numero_parcela"_s, u"1"_s},
                                                              {u"vencimento"_s, u"2027-01-08"_s},
                                                              {u"valor_parcela"_s, u"7.99"_s}}};
        // Replaces the instalment set just above with one of exactly 8.00, so the sum is right and
        // the no-payment flag is the only thing wrong.
        if (defeito == u"sem-pagamento"_s) {
            documento[u"parcelas"_s] = QJsonArray{QJsonObject{{u"numero_parcela"_s, u"1"_s},
                                                              {u"vencimento"_s, u"2027-01-08"_s},
                                                              {u"valor_parcela"_s, u"8.00"_s}}};
            documento[u"sem_pagamento"_s] = true;
        }
        // This is the key used in idaEVoltaMantemCadaMembro without its last digit, so 43 digits
        // instead of 44.
        if (defeito == u"chave"_s)
            documento[u"chave_acesso"_s] = u"3526121122233300018155001000009001100000001"_s;
        // Ties a sugar line to an order item of another presentation. The supplier is the right
        // one and the order item exists, so the product is what does not fit.
        if (defeito == u"pedido"_s) {
            const QJsonArray pendentes = Pendentes();
            QVERIFY(!pendentes.isEmpty());
            for (const QJsonValue &pendente : pendentes)
                if (pendente[u"id_produto_apresentacao"_s].toInt() != FAcucar)
                    item = Item(FAcucar, u"2"_s, Id(pendente.toObject(), u"id_compra_pedido_item"_s));
            // The plain item built earlier holds null here. A number proves that the loop found a
            // foreign order item; otherwise a valid body would be sent and the failure would be
            // misleading.
            QVERIFY(item[u"id_compra_pedido_item"_s].isDouble());
        }
        // Inserting a JSON value copies it, so the line must have all its changes before it goes
        // into the document, and the document before it goes into the entry.
        documento[u"itens"_s] = QJsonArray{linha};
        QJsonObject corpo = Entrada({item}, {documento});
        // A missing member is refused as a malformed request with 400, unlike the 422 given to
        // well-formed bodies whose content is wrong.
        if (defeito == u"documentos"_s)
            corpo.remove(u"documentos"_s);
        const QString lista =
            u"/compras/entradas?pagina=1&tamanho_pagina=200&id_fornecedor=%1"_s.arg(FFornecedor);
        // The list is read before and after the refused request and compared whole, so a stored
        // entry or a change to a listed one would both show.
        const QJsonArray antes = ObjetoDe(Pedir("GET", lista))[u"dados"_s].toArray();
        const THTTPResposta resposta = Pedir("POST", u"/compras/entradas"_s, Compacto(corpo));
        QCOMPARE(QString::number(resposta.CodigoStatus()) + u' ' + ObjetoDe(resposta)[u"codigo"_s].toString(),
                 esperado);
        QCOMPARE(ObjetoDe(Pedir("GET", lista))[u"dados"_s].toArray(), antes);
    }

    // The list finds an entry by a document's number and situation; deleting needs the version read.
    void listaEExclusao()
    {
        const QJsonObject criada =
            Criar(Entrada({Item(FAcucar, u"1"_s)},
                          {Documento(u"NFE"_s, u"NF-31337"_s,
                                     {LinhaDocumento(FAcucar, u"1"_s, u"4.0000"_s, {{1, u"1.000000"_s}})})}));
        // The filter is appended as it stands to a query that already has parameters, so it must
        // begin with "&".
        const auto achadas = [&](const QString &AFiltro) {
            QList<qint64> ids;
            for (const QJsonValue &linha : ObjetoDe(Pedir(
                     "GET", u"/compras/entradas?pagina=1&tamanho_pagina=200"_s + AFiltro))[u"dados"_s]
                                               .toArray())
                ids.append(Id(linha.toObject(), u"id_compra_entrada"_s));
            return ids;
        };
        const qint64 id = Id(criada, u"id_compra_entrada"_s);
        // The number was stored as NF-31337 and is searched in lower case, so the search must
        // ignore case. Exactly one entry may match.
        QCOMPARE(achadas(u"&pesquisa=nf-31337"_s), QList<qint64>{id});
        // Earlier tests leave pending entries of the same supplier behind, so this asks only
        // whether the entry is among the results.
        QVERIFY(achadas(u"&situacao=P&id_fornecedor=%1"_s.arg(FFornecedor)).contains(id));
        QVERIFY(!achadas(u"&situacao=F"_s).contains(id));
        // A new entry has version 1. Sending 0 is refused as outdated and must leave the entry in
        // place, or the next call would not find it to delete.
        QCOMPARE(Pedir("DELETE", u"/compras/entradas/%1?versao=0"_s.arg(id)).CodigoStatus(), 409);
        QCOMPARE(Pedir("DELETE", u"/compras/entradas/%1?versao=1"_s.arg(id)).CodigoStatus(), 204);
        QCOMPARE(Pedir("GET", u"/compras/entradas/%1"_s.arg(id)).CodigoStatus(), 404);
    }

    // The products that may be bought: one by id, and 404 for one that is not there.
    void produtoCompravelPorId()
    {
        // The search result is only used to get an id. That it really is the soap is shown below,
        // where the product fetched by id must have the presentation found in initTestCase.
        const int idProduto = ObjetoDe(Pedir(
            "GET", u"/compras/entradas/opcoes-produtos?pagina=1&tamanho_pagina=1&pesquisa=sabonete"_s))
                                  [u"dados"_s][0][u"id_produto"_s]
                                      .toInt();
        QVERIFY(idProduto > 0);
        const THTTPResposta um = Pedir("GET", u"/compras/entradas/opcoes-produtos/%1"_s.arg(idProduto));
        QCOMPARE(um.CodigoStatus(), 200);
        QCOMPARE(ObjetoDe(um)[u"apresentacoes"_s][0][u"id_produto_apresentacao"_s].toInt(), FSabonete);
        QCOMPARE(Pedir("GET", u"/compras/entradas/opcoes-produtos/999999"_s).CodigoStatus(), 404);
    }
};

// The class is declared with Q_OBJECT inside a .cpp, so moc's output has to be included at the end
// of it. Without that include the meta-object that lists the test slots would be undefined and the
// program would not link.
QUELVORA_TESTE_GUILESS_MAIN(tst_compra_entrada_simulador, TTesteCompraEntradaSimulador)

} // namespace tst_compra_entrada_simulador

#include "tst_compra_entrada_simulador.moc"
