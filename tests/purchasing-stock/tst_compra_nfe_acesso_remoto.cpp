// The NF-e upload against the fake server, one table whose rows all run the same way: the file (present,
// missing, a folder), the answer, the parts of the form exactly as the server received them (none when
// nothing may be sent) and the outcome (the result, the unregistered supplier with the invoice's issuer, or
// the error raised).
#include "framework/base/formatar.h"
#include "framework/http/http.h"
#include "purchasing-stock/compra_nfe_acesso_remoto.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/falha_api_teste.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_compra_nfe_acesso_remoto {

namespace {

// Serves both as the fake server's route and as the target expected in the recorded request, so
// importar checks the path the client really used.
const QByteArray CAlvo = "/v1/compras/entradas/importacoes-xml";

// Well beyond one buffer of the transport, with bytes beyond ASCII, so the file goes in several reads.
QByteArray ConteudoNota()
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc><NFe><infNFe>";
    // About 51 bytes plus the number per item, so 1500 items give some 81 KB. The literal is split
    // after \xba because a hex escape takes every hex digit that follows it, and the "ca" of "car"
    // would be read as part of the escape.
    for (int i = 1; i <= 1500; ++i)
        xml += "<det nItem=\"" + QByteArray::number(i) +
               "\"><xProd>A\xc3\xa7\xc3\xba"
               "car cristal</xProd></det>";
    // Two calls must give identical bytes: importar writes the result of one to disk and compares
    // the received part with the result of another.
    return xml + "</infNFe></NFe></nfeProc>";
}

const QByteArray CEmitente =
    "{\"cpf_cnpj\":\"12345678000190\",\"razao_social\":\"Distribuidora S\\u00e3o Jo\\u00e3o Ltda\","
    "\"nome_fantasia\":\"SJ Distribui\\u00e7\\u00e3o\",\"inscricao_estadual\":\"110042490114\","
    "\"logradouro\":\"Rua das Flores\",\"numero\":\"120\",\"complemento\":\"Galp\\u00e3o 2\","
    "\"bairro\":\"Centro\",\"codigo_ibge_cidade\":3550308,\"nome_cidade\":\"S\\u00e3o Paulo\","
    "\"sigla_estado\":\"SP\",\"cep\":\"01001000\",\"telefone\":\"1133334444\"}";

// Pasta puts a folder at the very path where the file should be. It must end like Ausente: the
// same error and no request.
enum class TArquivo
{
    Presente,
    Ausente,
    Pasta
};

// One upload: the file given, the server's answer and what the call ends in ("%1" stands for the path).
struct TCasoImportacao
{
    const char *Nome;
    TArquivo Arquivo;
    // Status, Corpo and Tipo are set even in the rows where nothing may be sent. Those rows carry
    // a successful 201, so a request sent by mistake would end in an "entrada 1" text instead of
    // the expected error.
    int Status;
    QByteArray Corpo;
    QByteArray Tipo;
    QString Desfecho;
};

const QList<TCasoImportacao> &Casos()
{
    // Needed only while the static list is built on the first call. The rows hold their own copy,
    // so they don't depend on this local afterwards.
    const QByteArray json = "application/json";
    // Ids such as 3000000001 are above 2147483647, so a reader that cut them to 32 bits would fail
    // here. In the issuer, a null or a value of the wrong type reads as empty text, and a city
    // code sent as text or as 3550308.5 reads as 0, while a missing "emitente" raises. The
    // megabyte message must come back as 1999 letters plus an ellipsis, 2000 characters in all.
    static const QList<TCasoImportacao> casos = {
        {"arquivo ausente: nada é enviado", TArquivo::Ausente, 201, "{\"id_entrada\":1}", json,
         u"EHTTPErro ARQUIVO 0: Arquivo não encontrado: %1"_s},
        {"pasta no caminho: nada é enviado", TArquivo::Pasta, 201, "{\"id_entrada\":1}", json,
         u"EHTTPErro ARQUIVO 0: Arquivo não encontrado: %1"_s},
        {"importada", TArquivo::Presente, 201,
         "{\"id_entrada\":3000000001,\"chave_acesso\":\"35261212345678000190550010000012341000012345\","
         "\"itens_da_nota\":3,\"itens_reconhecidos\":2}",
         json, u"entrada 3000000001, chave 35261212345678000190550010000012341000012345, 2 de 3 itens"_s},
        {"201 sem chave nem contagens passa", TArquivo::Presente, 201, "{\"id_entrada\":3000000002}", json,
         u"entrada 3000000002, chave , 0 de 0 itens"_s},
        {"201 sem id falha", TArquivo::Presente, 201, "{\"chave_acesso\":\"3526\",\"itens_da_nota\":1}", json,
         u"EJSONParseException: O membro \"id_entrada\" não foi encontrado no JSON."_s},
        {"201 com id em texto falha", TArquivo::Presente, 201, "{\"id_entrada\":\"3000000001\"}", json,
         u"EJSONParseException: O membro \"id_entrada\" do JSON não é do tipo esperado."_s},
        {"fornecedor não cadastrado", TArquivo::Presente, 422,
         "{\"codigo\":\"COMPRA_NFE_FORNECEDOR_AUSENTE\",\"mensagem\":\"O fornecedor da nota n\\u00e3o "
         "est\\u00e1 "
         "cadastrado.\",\"emitente\":" +
             CEmitente + "}",
         json,
         u"fornecedor: O fornecedor da nota não está cadastrado. | 12345678000190 | Distribuidora São João "
         u"Ltda"
         u" | SJ Distribuição | 110042490114 | Rua das Flores | 120 | Galpão 2 | Centro | 3550308 | São Paulo"
         u" | SP | 01001000 | 1133334444"_s},
        {"fornecedor com emitente incompleto", TArquivo::Presente, 422,
         "{\"codigo\":\"COMPRA_NFE_FORNECEDOR_AUSENTE\",\"mensagem\":\"Sem cadastro.\",\"emitente\":{"
         "\"cpf_cnpj\":12345678000190,\"razao_social\":null,\"codigo_ibge_cidade\":\"3550308\","
         "\"sigla_estado\":\"SP\"}}",
         json, u"fornecedor: Sem cadastro. |  |  |  |  |  |  |  |  | 0 |  | SP |  | "_s},
        {"fornecedor com código de cidade fracionário", TArquivo::Presente, 422,
         "{\"codigo\":\"COMPRA_NFE_FORNECEDOR_AUSENTE\",\"emitente\":{\"codigo_ibge_cidade\":3550308.5}}",
         json, u"fornecedor: A API respondeu com HTTP 422. |  |  |  |  |  |  |  |  | 0 |  |  |  | "_s},
        {"fornecedor sem emitente", TArquivo::Presente, 422,
         "{\"codigo\":\"COMPRA_NFE_FORNECEDOR_AUSENTE\",\"mensagem\":\"Sem cadastro.\"}", json,
         u"EJSONParseException: O membro \"emitente\" não foi encontrado no JSON."_s},
        {"página HTML com 500", TArquivo::Presente, 500, "<html><body>Erro interno</body></html>",
         "text/html",
         u"EHTTPErro RESPOSTA_INVALIDA 500: A API retornou uma resposta inválida para a importação."_s},
        {"201 que não é objeto", TArquivo::Presente, 201, "[1]", json,
         u"EHTTPErro RESPOSTA_INVALIDA 201: A API retornou uma resposta inválida para a importação."_s},
        {"recusa com mensagem", TArquivo::Presente, 409,
         "{\"codigo\":\"COMPRA_NFE_DUPLICADA\",\"mensagem\":\"Esta nota j\\u00e1 foi importada.\"}", json,
         u"EHTTPErro COMPRA_NFE_DUPLICADA 409: Esta nota já foi importada."_s},
        {"recusa sem mensagem", TArquivo::Presente, 409, "{\"codigo\":\"COMPRA_NFE_DUPLICADA\"}", json,
         u"EHTTPErro COMPRA_NFE_DUPLICADA 409: A API respondeu com HTTP 409."_s},
        {"recusa com mensagem em branco e sem código", TArquivo::Presente, 400, "{\"mensagem\":\"  \"}", json,
         u"EHTTPErro  400: A API respondeu com HTTP 400."_s},
        // A megabyte of message is cut to what a person can read.
        {"recusa com um megabyte de mensagem", TArquivo::Presente, 409,
         "{\"codigo\":\"X\",\"mensagem\":\"" + QByteArray(1000000, 'm') + "\"}", json,
         u"EHTTPErro X 409: "_s + QString(1999, u'm') + QChar(0x2026)},
        {"200 não é a importação", TArquivo::Presente, 200, "{\"id_entrada\":3000000001}", json,
         u"EHTTPErro  200: A API respondeu com HTTP 200."_s},
    };
    // The list is static, so the reference importar keeps to one row stays valid while the test
    // runs.
    return casos;
}

QString ResumoEmitente(const TCompraNFeEmitente &AEmitente)
{
    // Empty fields keep their separators, so each value can be told by its position. An issuer
    // with only the state filled gives eight empty fields, 0 for the city code, an empty city,
    // "SP" and two more empty fields.
    return QStringList{
        AEmitente.CPFouCNPJ,         AEmitente.RazaoSocial, AEmitente.NomeFantasia,
        AEmitente.InscricaoEstadual, AEmitente.Logradouro,  AEmitente.Numero,
        AEmitente.Complemento,       AEmitente.Bairro,      QString::number(AEmitente.CodigoIbgeCidade),
        AEmitente.NomeCidade,        AEmitente.SiglaEstado, AEmitente.CEP,
        AEmitente.Telefone}
        .join(u" | "_s);
}

// What the upload ended in, as one comparable text.
QString Desfecho(const TCompraNFeAcessoRemoto &AAPI, const QString &ACaminho)
{
    QString resumo;
    // Only the unregistered supplier is caught inside the lambda, because its text needs the
    // issuer that the exception carries. Whatever else Importar raises leaves the lambda and is
    // turned into text by DescreverFalhaAPI.
    const QString falha = DescreverFalhaAPI([&] {
        try {
            // The 7 is the stock location, and it must come back as the content of the
            // "id_local_estoque" part that importar expects.
            const TCompraNFeResultadoImportacao r = AAPI.Importar(ACaminho, 7);
            resumo = Formatar(u"entrada %d, chave %s, %d de %d itens"_s, r.IdEntrada, r.ChaveAcesso,
                              r.ItensReconhecidos, r.ItensDaNota);
        } catch (const ECompraNFeFornecedorNaoCadastrado &e) {
            resumo = u"fornecedor: "_s + e.Message() + u" | "_s + ResumoEmitente(e.Emitente());
        }
    });
    // With another exception resumo is still empty, so the failure's text is returned in its
    // place.
    return falha == SemExcecao() ? resumo : falha;
}

// The parts of a multipart body as received, each with its headers, the blank line and its bytes.
QList<QByteArray> PartesRecebidas(const TRequisicaoGravada &ARequisicao)
{
    const QByteArray tipo = ARequisicao.Cabecalho("Content-Type");
    const QByteArray prefixo = "multipart/form-data; boundary=";
    // The failures here and below return a list of one marker, which importar rejects because it
    // expects two parts.
    if (!tipo.startsWith(prefixo))
        return {"<sem multipart: " + tipo + ">"};
    // The boundary is used exactly as the header gives it. One written in quotes would keep them,
    // match nothing in the body and end as a malformed body.
    const QByteArray separador = "--" + tipo.mid(prefixo.size());
    QList<QByteArray> partes;
    QByteArray resto = ARequisicao.Corpo;
    // The two cuts below remove fixed lengths without looking at the bytes, so the opening and
    // closing delimiters have to be confirmed first.
    if (!resto.startsWith(separador + "\r\n") || !resto.endsWith("\r\n" + separador + "--\r\n"))
        return {"<corpo mal formado>"};
    resto = resto.mid(separador.size() + 2);
    // The 6 is the line break before the closing delimiter, its two final dashes and the last line
    // break. With the boundary "abc" the separator has 5 bytes, so 7 bytes leave the start and 11
    // leave the end.
    resto.chop(separador.size() + 6);
    qsizetype inicio = 0;
    // Both line breaks belong to the delimiter, so the parts come out without them and can be
    // compared byte by byte.
    const QByteArray entre = "\r\n" + separador + "\r\n";
    for (;;) {
        const qsizetype fim = resto.indexOf(entre, inicio);
        // When no delimiter follows, the length -1 makes mid take everything left, which is the
        // last part.
        partes.append(resto.mid(inicio, fim < 0 ? -1 : fim - inicio));
        if (fim < 0)
            break;
        inicio = fim + entre.size();
    }
    return partes;
}

} // namespace

// One login and one temporary folder serve all the rows. Each row sets up its own routes and its
// own file, then looks only at the requests recorded after FMarca.
class TTesteCompraNFeAcessoRemoto final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TSessaoTeste> FSessao;
    std::unique_ptr<QTemporaryDir> FPasta;
    int FMarca = 0;

    // Valid only between initTestCase and cleanupTestCase, since FSessao is null outside them.
    TServidorHTTPFalso &Servidor() { return FSessao->Servidor(); }

private slots:
    void initTestCase()
    {
        FSessao = std::make_unique<TSessaoTeste>();
        FSessao->Entrar();
        FPasta = std::make_unique<QTemporaryDir>();
        // If this check fails, Qt Test runs none of the rows, so importar can rely on a usable
        // folder.
        QVERIFY(FPasta->isValid());
    }
    void cleanupTestCase()
    {
        FSessao.reset();
        FPasta.reset();
    }

    void importar_data()
    {
        // The column holds only the index into Casos(), and importar reads the row from there.
        QTest::addColumn<int>("caso");
        for (int i = 0; i < Casos().size(); ++i)
            QTest::newRow(Casos().at(i).Nome) << i;
    }

    void importar()
    {
        QFETCH(int, caso);
        const TCasoImportacao &Caso = Casos().at(caso);
        // Drops the previous row's answer for the same path. The refresh route goes with it, so it
        // is registered again for every row.
        Servidor().LimparRotas();
        Servidor().Rotear("POST", "/v1/auth/refresh",
                          TRespostaRoteirizada::Json(200, TSessaoTeste::RespostaLogin));
        Servidor().Rotear("POST", CAlvo, TRespostaRoteirizada::Texto(Caso.Status, Caso.Corpo, Caso.Tipo));
        // Taken before the client is created, so any extra request, a session refresh included,
        // would make the count below differ from 1.
        FMarca = Servidor().QuantidadeRequisicoes();

        // A path beyond ASCII, as a user's folders often are.
        const QString pasta = FPasta->filePath(u"Notas de março/fornecedor"_s);
        const QString caminho = pasta + u"/NF-e 1234 – açúcar.xml"_s;
        QVERIFY(QDir().mkpath(pasta));
        // All rows share this path, and a file left by an earlier row would make the missing case
        // find one and keep mkpath from creating the folder.
        QFile::remove(caminho);
        if (Caso.Arquivo == TArquivo::Presente)
            Criar(caminho, ConteudoNota());
        else if (Caso.Arquivo == TArquivo::Pasta)
            QVERIFY(QDir().mkpath(caminho));

        const TCompraNFeAcessoRemoto api(FSessao->Sessao()->ClienteHTTP(), SessaoContextoAutenticado());
        // The replacement works on a copy, because the rows are shared and constant. Rows without
        // "%1" are compared as they are.
        QCOMPARE(Desfecho(api, caminho), QString(Caso.Desfecho).replace(u"%1"_s, caminho));

        const QList<TRequisicaoGravada> novas = Servidor().Requisicoes().mid(FMarca);
        if (Caso.Arquivo != TArquivo::Presente) {
            QCOMPARE(novas.size(), 0);
            // QFile::remove doesn't delete folders, so one left here would stop a later row from
            // creating its file at the same path.
            QDir(caminho).removeRecursively();
            return;
        }
        QCOMPARE(novas.size(), 1);
        QCOMPARE(novas.first().Metodo, QByteArray("POST"));
        QCOMPARE(novas.first().Alvo, CAlvo);
        const QList<QByteArray> partes = PartesRecebidas(novas.first());
        // The file name goes as plain UTF-8 and without its folders, and the file's bytes follow
        // the blank line unchanged.
        const QList<QByteArray> esperadas = {
            "Content-Disposition: form-data; name=\"id_local_estoque\"\r\n\r\n7",
            "Content-Disposition: form-data; name=\"arquivo\"; filename=\"" +
                u"NF-e 1234 – açúcar.xml"_s.toUtf8() + "\"\r\nContent-Type: application/xml\r\n\r\n" +
                ConteudoNota()};
        // The size comes first because first() and last() need a list that isn't empty.
        QCOMPARE(partes.size(), esperadas.size());
        QCOMPARE(partes.first(), esperadas.first());
        // Compared by hand so that a failure prints only the first 300 bytes, enough to show the
        // part's headers, rather than the whole file.
        QVERIFY2(partes.last() == esperadas.last(), partes.last().left(300).constData());
    }
};

QUELVORA_TESTE_MAIN(tst_compra_nfe_acesso_remoto, TTesteCompraNFeAcessoRemoto)

} // namespace tst_compra_nfe_acesso_remoto

#include "tst_compra_nfe_acesso_remoto.moc"
