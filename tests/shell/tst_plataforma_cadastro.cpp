/*
 * Tests the sign-up client of the shell against real files in temporary folders and a fake HTTP
 * server. The first half drives the local store: requests are created, listed, loaded, locked,
 * damaged and migrated, and the bytes on disk are compared before and after. The second half
 * drives the remote calls, first one answer at a time, then through the assistant, which confirms
 * an e-mail, saves the request and only then finalises it. The last test joins both halves,
 * turning stored requests into saved connections. Expected texts are compared word for word, so a
 * changed message in the shell must be changed here too.
 */
#include "framework/base/arquivo_atomico.h"
#include "framework/http/http.h"
#include "framework/json/json.h"
#include "shell/plataforma_cadastro_acesso_remoto.h"
#include "shell/plataforma_cadastro_assistente_coordenacao.h"
#include "shell/plataforma_cadastro_protecao_windows.h"
#include "shell/plataforma_cadastro_retomada.h"
#include "shell/plataforma_cadastro_solicitacao_local.h"
#include "tests/shell/plataforma_teste.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/arquivos_teste.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace tst_plataforma_cadastro {

namespace {

// Already in the normalised form (lower case, no final slash, no blanks), because the folder hash
// and the protection text are computed from exactly this string.
const QString Central = QStringLiteral("https://central.exemplo.com.br");
// Lower case and without braces, the form that the store uses for file names and demands inside
// the file.
const QString UUIDPedido = QStringLiteral("5f0e8c3a-1b2d-4c4e-9f60-7a8b9c0d1e2f");
const QString RespostaInvalida = QStringLiteral("A resposta do cadastro é inválida.");
// The single text for a file that does not load, whatever the cause, so the rows of
// arquivosRecusados can share it.
const QString LeituraFalhou =
    QStringLiteral("Não foi possível recuperar o cadastro local. O arquivo foi preservado.");

// Gives 64 lower-case hexadecimal digits. The text is hashed as given, so the caller must pass the
// normalised origin.
QString HashDe(const QString &AOrigem)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(AOrigem.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// The seven members of a request file, in order, with the given changes.
QByteArray JSONPedido(const QString &AUUID, const QList<std::pair<QString, QByteArray>> &ATrocas = {},
                      const QByteArray &AExtra = {})
{
    // Values are raw JSON text: strings carry their own quotes and versao is a bare number. A
    // replacement must follow the same form, as in "2" for a number or "\"x\"" for a string.
    QList<std::pair<QString, QByteArray>> membros{
        {QStringLiteral("versao"), "1"},
        {QStringLiteral("url_central"), "\"" + Central.toLatin1() + "\""},
        {QStringLiteral("uuid_solicitacao"), "\"" + AUUID.toLatin1() + "\""},
        {QStringLiteral("credencial_continuacao"), "\"" + Credencial43.toLatin1() + "\""},
        {QStringLiteral("nome_empresa"), "\"Padaria Boa Vista\""},
        {QStringLiteral("nome_responsavel"), "\"Ana Souza\""},
        {QStringLiteral("email_responsavel"), "\"ana@exemplo.com.br\""}};
    // Replaces by member name and keeps the position. A name that is not in the list changes
    // nothing and gives no error, so a typing mistake in a row would leave the file valid.
    for (const auto &[nome, valor] : ATrocas)
        for (auto &membro : membros)
            if (membro.first == nome)
                membro.second = valor;
    // The size doubles as the "first member" test: it is 1 while only the brace is there, so no
    // comma goes before versao.
    QByteArray json = "{";
    for (const auto &[nome, valor] : membros)
        json += (json.size() > 1 ? "," : "") + ("\"" + nome.toLatin1() + "\":") + valor;
    // AExtra goes in just before the closing brace and must bring its own leading comma, as in
    // ",\"extra\":\"x\"".
    return json + AExtra + "}";
}

} // namespace

// Each test slot builds its own folder and server, so slots share nothing through members except
// the local-data guard that init renews. Slots ending in _data supply the rows for the slot of the
// same name.
class TTestePlataformaCadastro : public QObject
{
    Q_OBJECT

private:
    // Held by pointer because its lifetime is one test row, not the life of the class.
    std::unique_ptr<TDadosLocaisTeste> FDadosLocais;

private slots:
    // Qt Test runs this once, before the first init, so the identity is in place for every slot.
    void initTestCase() { ConfigurarIdentidadePlataformaTeste(); }
    // Runs before each test, and for a data-driven test before each row, so rows do not inherit
    // local data from one another.
    void init() { FDadosLocais = std::make_unique<TDadosLocaisTeste>(); }
    // Destroys the old object before the next init builds a new one. With the assignment in init
    // alone, the new one would be constructed while the old one still existed.
    void cleanup() { FDadosLocais.reset(); }

    // Files of one origin live under the SHA-256 of its normalised text; a request file under its UUID in
    // lower case.
    void caminhos()
    {
        // The origin comes with outer blanks, upper case and a final slash, yet the folder must be
        // the one derived from Central: normalising happens before hashing.
        QTemporaryDir pasta;
        TPlataformaCadastroSolicitacoesLocais pedidos(QStringLiteral(" HTTPS://Central.Exemplo.com.br/ "),
                                                      pasta.path());
        const QString h = HashDe(Central);
        QCOMPARE(pedidos.Pasta(), pasta.path() + QLatin1Char('/') + h + QStringLiteral(".dpapi.pedidos"));
        // A different host must give a different folder, so requests of two centrals never mix.
        QVERIFY(TPlataformaCadastroSolicitacoesLocais(QStringLiteral("https://outra.exemplo.com.br"),
                                                      pasta.path())
                    .Pasta() != pedidos.Pasta());
        // The constructor takes a UUID in upper case and braces and reduces it to the plain
        // lower-case form, so one request cannot end up with two file names.
        TPlataformaCadastroSolicitacaoLocal pedido(
            Central, pasta.path(), QStringLiteral("{") + UUIDPedido.toUpper() + QStringLiteral("}"));
        QCOMPARE(pedido.Arquivo(),
                 pedidos.Pasta() + QLatin1Char('/') + UUIDPedido + QStringLiteral(".dpapi"));
        // The nil UUID is well formed but names no request; it is refused with the same text as a
        // string that is no UUID at all.
        for (const QString &ruim :
             {QStringLiteral("00000000-0000-0000-0000-000000000000"), QStringLiteral("x")})
            QCOMPARE(MensagemDaFalha<EPlataformaCadastroSolicitacaoLocal>(
                         [&] { TPlataformaCadastroSolicitacaoLocal(Central, pasta.path(), ruim); }),
                     QStringLiteral("O identificador do pedido é inválido."));
        // The temporary object is built and dropped, so this refusal comes from the constructor,
        // before a file is touched.
        QCOMPARE(MensagemDaFalha<EPlataformaCadastroSolicitacaoLocal>([&] {
                     TPlataformaCadastroSolicitacaoLocal(Central, QStringLiteral("relativa"), UUIDPedido);
                 }),
                 QStringLiteral("O diretório do cadastro deve ser absoluto."));
    }

    // Created, listed in ascending UUID order, read back; a save of equal data writes nothing and a
    // different one is refused with the file kept.
    void criarListarPreservar()
    {
        QTemporaryDir pasta;
        TPlataformaCadastroSolicitacoesLocais pedidos(Central, pasta.path());
        // Missing input is an argument error, a different exception type from the store's own
        // failures.
        QCOMPARE(MensagemDaFalha<EArgumentException>([&] {
                     pedidos.Criar(QString(), QStringLiteral("Ana"), QStringLiteral("ana@exemplo.com.br"));
                 }),
                 QStringLiteral("Confira empresa, responsável e e-mail antes de criar um pedido."));
        QList<QString> criados;
        // Blanks around the name and the e-mail, and capitals in the e-mail, are put in on
        // purpose; the checks below expect them cleaned before storage.
        for (int i = 0; i < 4; ++i)
            criados << pedidos
                           .Criar(QStringLiteral(" Empresa %1 ").arg(i), QStringLiteral("Ana"),
                                  QStringLiteral(" Ana@Exemplo.COM.br"))
                           .UUIDSolicitacao;
        const QList<TPlataformaCadastroLocalSolicitacao> lista = pedidos.Listar();
        QCOMPARE(lista.size(), 4);
        // Sorting the UUIDs as text gives the order that Listar promises, since all are lower case
        // and of equal length. Creation order is lost here.
        std::sort(criados.begin(), criados.end());
        for (int i = 0; i < 4; ++i)
            QCOMPARE(lista.at(i).UUIDSolicitacao, criados.at(i));
        // After the sort it is not known which number came first, so only the prefix is checked.
        // It also proves that the leading blank was trimmed.
        QVERIFY(lista.at(0).NomeEmpresa.startsWith(QStringLiteral("Empresa ")));
        QCOMPARE(lista.at(0).EmailResponsavel, QStringLiteral("ana@exemplo.com.br"));

        TPlataformaCadastroSolicitacaoLocal pedido(Central, pasta.path(), criados.at(0));
        TPlataformaCadastroSolicitacao dados = pedido.Carregar();
        QCOMPARE(dados.CredencialContinuacao.size(), 43);
        // The raw bytes are kept, not the loaded fields, so that a rewrite with the same meaning
        // but other bytes would be noticed.
        const QByteArray antes = Conteudo(pedido.Arquivo());
        pedido.Preservar(dados);
        QCOMPARE(Conteudo(pedido.Arquivo()), antes);
        // Turns "Empresa 0" into "empresa 0". A difference of case alone is already a divergence,
        // so the comparison must stay exact.
        dados.NomeEmpresa.replace(0, 1, QStringLiteral("e"));
        QCOMPARE(MensagemDaFalha<EPlataformaCadastroSolicitacaoLocal>([&] { pedido.Preservar(dados); }),
                 QStringLiteral("O pedido existente diverge. Os arquivos foram preservados."));
        // The refusal must come before the write: the stored request, with its credential, is
        // still the one from before.
        QCOMPARE(Conteudo(pedido.Arquivo()), antes);
        // No temporary file is left behind.
        for (const QString &item : QDir(pedidos.Pasta()).entryList(QDir::Files))
            QVERIFY2(!item.endsWith(QStringLiteral(".tmp")), qPrintable(item));
    }

    void arquivosRecusados_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("tamanho"); // > 0: raw bytes of that size instead
        // An unknown version is refused rather than read as far as possible.
        QTest::newRow("versão 2") << JSONPedido(UUIDPedido, {{QStringLiteral("versao"), "2"}}) << 0;
        QTest::newRow("outra origem")
            << JSONPedido(UUIDPedido, {{QStringLiteral("url_central"), "\"https://outra.exemplo.com.br\""}})
            << 0;
        // The member set is closed: a file with the seven right members and one unknown is
        // refused.
        QTest::newRow("oitavo membro") << JSONPedido(UUIDPedido, {}, ",\"extra\":\"x\"") << 0;
        // The change of versao to "1" alters nothing; the work is done by replace. The file still
        // has seven members, but nome_empresa appears twice and versao is gone, so a check that
        // only counted members would let it through.
        QTest::newRow("nome repetido") << JSONPedido(UUIDPedido, {{QStringLiteral("versao"), "1"}})
                                              .replace("\"versao\":1", "\"nome_empresa\":\"A\"")
                                       << 0;
        // One character short of the 43 that a created credential has.
        QTest::newRow("credencial de 42")
            << JSONPedido(UUIDPedido, {{QStringLiteral("credencial_continuacao"),
                                        "\"" + Credencial43.left(42).toLatin1() + "\""}})
            << 0;
        // The constructor accepts upper case, as caminhos shows, but the file content must already
        // be in the normalised form.
        QTest::newRow("UUID em maiúsculas")
            << JSONPedido(UUIDPedido, {{QStringLiteral("uuid_solicitacao"),
                                        "\"" + UUIDPedido.toUpper().toLatin1() + "\""}})
            << 0;
        // Only the first digit differs, 6 instead of 5. The file keeps the name and the protection
        // text of UUIDPedido, so what is refused is the disagreement between the content and the
        // file name.
        QTest::newRow("nome de outro pedido")
            << JSONPedido(QStringLiteral("6f0e8c3a-1b2d-4c4e-9f60-7a8b9c0d1e2f")) << 0;
        // Empty json with size 0 stands for an empty file, which is written without protection.
        QTest::newRow("0 bytes") << QByteArray() << 0;
        // One byte more than 16 KiB (16384), filled with unprotected 'x'.
        QTest::newRow("16385 bytes") << QByteArray() << 16385;
        // The control row. It shows that JSONPedido and the protection text make a file that
        // loads, so a refusal in a changed row is owed to the change. The test finds this row by
        // its tag, so rename both together.
        QTest::newRow("válido") << JSONPedido(UUIDPedido) << 0;
    }

    // A file that does not read is refused with one message and left as it was.
    void arquivosRecusados()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, tamanho);
        QTemporaryDir pasta;
        TPlataformaCadastroSolicitacaoLocal pedido(Central, pasta.path(), UUIDPedido);
        // The test writes the file itself instead of calling the store's Criar, so the folder has
        // to be there first; mkpath also succeeds when it already exists.
        QDir().mkpath(QFileInfo(pedido.Arquivo()).absolutePath());
        // Three cases: a positive size gives that many 'x' bytes, empty json gives an empty file,
        // and the rest is protected JSON. The protection text joins the normalised origin,
        // "|pedido:" and the lower-case UUID.
        const QByteArray bytes =
            tamanho > 0      ? QByteArray(tamanho, 'x')
            : json.isEmpty() ? QByteArray()
                             : ProtegerCadastro(json, Central + QStringLiteral("|pedido:") + UUIDPedido);
        Criar(pedido.Arquivo(), bytes);
        const bool valido = QTest::currentDataTag() == QByteArray("válido");
        QCOMPARE(MensagemDaFalha<EPlataformaCadastroSolicitacaoLocal>([&] { pedido.Carregar(); }),
                 valido ? SemExcecao() : LeituraFalhou);
        // Checked for the valid row as well: loading never rewrites the file.
        QCOMPARE(Conteudo(pedido.Arquivo()), bytes);
        // The folder's listing fails whole on it.
        TPlataformaCadastroSolicitacoesLocais pedidos(Central, pasta.path());
        // The listing reports its own text rather than that of Carregar, and returns no partial
        // list.
        QCOMPARE(MensagemDaFalha<EPlataformaCadastroSolicitacaoLocal>([&] { pedidos.Listar(); }),
                 valido ? SemExcecao()
                        : QStringLiteral(
                              "Não foi possível conferir os pedidos locais. Os arquivos foram preservados."));
    }

    // The extension fits but the base name is no UUID. The listing must fail although a good
    // request lies beside the stray file, since skipping it could hide a request from the user.
    void nomeEstranhoNaPasta()
    {
        QTemporaryDir pasta;
        TPlataformaCadastroSolicitacoesLocais pedidos(Central, pasta.path());
        pedidos.Criar(QStringLiteral("Empresa"), QStringLiteral("Ana"), QStringLiteral("ana@exemplo.com.br"));
        Criar(pedidos.Pasta() + QStringLiteral("/leia-me.dpapi"), "x");
        QCOMPARE(
            MensagemDaFalha<EPlataformaCadastroSolicitacaoLocal>([&] { pedidos.Listar(); }),
            QStringLiteral("Não foi possível conferir os pedidos locais. Os arquivos foram preservados."));
    }

    // A held lock is never waited for.
    void bloqueioNaoEspera()
    {
        QTemporaryDir pasta;
        TPlataformaCadastroSolicitacoesLocais pedidos(Central, pasta.path());
        const QString uuid =
            pedidos
                .Criar(QStringLiteral("Empresa"), QStringLiteral("Ana"), QStringLiteral("ana@exemplo.com.br"))
                .UUIDSolicitacao;
        TPlataformaCadastroSolicitacaoLocal pedido(Central, pasta.path(), uuid);
        {
            // The lock is taken on the path of the request file and held by this same process, so
            // it must exclude other holders inside one process too. The block's end releases it.
            TBloqueioArquivo outro(pedido.Arquivo());
            QCOMPARE(MensagemDaFalha<EPlataformaCadastroSolicitacaoLocal>([&] { pedido.Carregar(); }),
                     QStringLiteral("O cadastro local está ocupado ou inacessível."));
        }
        {
            // Listing is guarded by a second lock, on the folder path, and reports it with another
            // text than a busy request.
            TBloqueioArquivo outro(pedidos.Pasta());
            QCOMPARE(MensagemDaFalha<EPlataformaCadastroSolicitacaoLocal>([&] { pedidos.Listar(); }),
                     QStringLiteral("Não foi possível acessar os pedidos locais."));
        }
        // With both locks gone the same object loads again, so the two failures came from the
        // locks and left nothing behind.
        QCOMPARE(MensagemDaFalha([&] { pedido.Carregar(); }), SemExcecao());
    }

    // A request whose first write was killed leaves its temporary file and no request file; the next listing
    // removes it under the request's own lock, and leaves it while a live writer holds that lock.
    void gravacaoAbandonadaDeUmPedido_data()
    {
        QTest::addColumn<bool>("escritorVivo");
        QTest::newRow("escritor morto") << false;
        QTest::newRow("escritor vivo") << true;
    }

    void gravacaoAbandonadaDeUmPedido()
    {
        QFETCH(bool, escritorVivo);
        QTemporaryDir pasta;
        TPlataformaCadastroSolicitacoesLocais pedidos(Central, pasta.path());
        // One complete request, so that the listing below has a known count of 1.
        pedidos.Criar(QStringLiteral("Empresa"), QStringLiteral("Ana"), QStringLiteral("ana@exemplo.com.br"));
        // The file at this path is never created; only its lock and its temporary file exist, as
        // after a first write that was cut short.
        const QString interrompido =
            pedidos.Pasta() + QLatin1Char('/') + UUIDPedido + QStringLiteral(".dpapi");
        // An optional allows the lock to be dropped before the end of the function. Left in place,
        // it lasts through Listar and is released before the temporary folder is removed, because
        // locals are destroyed in reverse order.
        std::optional<TBloqueioArquivo> escritor(std::in_place, interrompido);
        if (!escritorVivo)
            escritor.reset();
        // The name is the request file's name, a dot, a further UUID and ".tmp"; the listing has
        // to work back from it to the request whose lock it must take.
        const QString temporario = interrompido + QStringLiteral(".0f8e2c1a-5b3d-4e6f-8a9b-0c1d2e3f4a5b.tmp");
        Criar(temporario, "x");

        // The count is 1 in both rows: a leftover is neither counted as a request nor treated as a
        // stray name that makes the listing fail.
        QCOMPARE(pedidos.Listar().size(), 1);
        QCOMPARE(QFileInfo::exists(temporario), escritorVivo);
    }

    // The older single file is copied into the folder on the first listing and kept.
    void migracaoDoLegado()
    {
        QTemporaryDir pasta;
        // Built without a request UUID, the object stands for the older single file of this
        // origin.
        TPlataformaCadastroSolicitacaoLocal legado(Central, pasta.path(), QString());
        // An object for a chosen UUID only obtains: with its file absent it refuses instead of
        // creating a request under that UUID.
        QCOMPARE(MensagemDaFalha<EPlataformaCadastroSolicitacaoLocal>([&] {
                     TPlataformaCadastroSolicitacaoLocal(Central, pasta.path(), UUIDPedido)
                         .ObterOuCriar(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("c@d.com"));
                 }),
                 QStringLiteral("O pedido escolhido não está disponível. Nenhuma chamada foi autorizada."));
        // The older form does create when nothing is stored yet.
        const TPlataformaCadastroSolicitacao dados = legado.ObterOuCriar(
            QStringLiteral("Empresa"), QStringLiteral("Ana"), QStringLiteral("ana@exemplo.com.br"));
        // With a file present, other data is an error. The call neither replaces the stored
        // request nor quietly returns it.
        QCOMPARE(MensagemDaFalha<EPlataformaCadastroSolicitacaoLocal>([&] {
                     legado.ObterOuCriar(QStringLiteral("Outra"), QStringLiteral("Ana"),
                                         QStringLiteral("ana@exemplo.com.br"));
                 }),
                 QStringLiteral("Existe um cadastro com outros dados. Retome a solicitação original."));
        TPlataformaCadastroSolicitacoesLocais pedidos(Central, pasta.path());
        const QList<TPlataformaCadastroLocalSolicitacao> lista = pedidos.Listar();
        QCOMPARE(lista.size(), 1);
        QCOMPARE(lista.at(0).UUIDSolicitacao, dados.UUIDSolicitacao);
        // The migration copies and does not move, so the older file has to survive the listing.
        QVERIFY(QFile::exists(legado.Arquivo()));
        // The copy must carry the same credential, or the request could no longer be continued
        // from the new place.
        QCOMPARE(TPlataformaCadastroSolicitacaoLocal(Central, pasta.path(), dados.UUIDSolicitacao)
                     .Carregar()
                     .CredencialContinuacao,
                 dados.CredencialContinuacao);
        // The older file is still there, so this second listing would show 2 if the migration
        // copied it again under a new name.
        QCOMPARE(pedidos.Listar().size(), 1);
    }

    void execucao_data()
    {
        QTest::addColumn<QByteArray>("corpo");
        // An empty text means that the answer must be accepted.
        QTest::addColumn<QString>("falha");
        // A fragment without the opening brace and with a final comma; each row that uses it adds
        // the brace and the remaining members.
        const QByteArray uuid = "\"uuid_solicitacao\":\"" + UUIDPedido.toLatin1() + "\",";
        const QByteArray pronto =
            uuid + "\"situacao\":\"pronto\",\"host_reservado\":\"padaria.exemplo.com.br\",";
        // The complete ready answer: step 5, an https login URL on the reserved host, and the
        // environment UUID. The next three rows each break one of these.
        QTest::newRow("pronto")
            << "{" + pronto +
                   "\"etapa\":5,\"url_primeiro_login\":\"https://"
                   "padaria.exemplo.com.br\",\"uuid_ambiente\":\"7d1f4b9e-2c3a-4e5f-8a6b-9c0d1e2f3a4b\"}"
            << QString();
        // Ready and step 4 contradict each other, so the answer is refused even though both values
        // are valid alone.
        QTest::newRow("pronto na etapa 4")
            << "{" + pronto +
                   "\"etapa\":4,\"url_primeiro_login\":\"https://"
                   "padaria.exemplo.com.br\",\"uuid_ambiente\":\"7d1f4b9e-2c3a-4e5f-8a6b-9c0d1e2f3a4b\"}"
            << RespostaInvalida;
        // The login URL must lead to the reserved host; here it names outra instead of padaria.
        QTest::newRow("pronto com outro host na URL")
            << "{" + pronto +
                   "\"etapa\":5,\"url_primeiro_login\":\"https://"
                   "outra.exemplo.com.br\",\"uuid_ambiente\":\"7d1f4b9e-2c3a-4e5f-8a6b-9c0d1e2f3a4b\"}"
            << RespostaInvalida;
        // Only the scheme differs, http for https. The text is another one, so this refusal comes
        // from a different check than the comparison of hosts.
        QTest::newRow("pronto com URL inválida")
            << "{" + pronto +
                   "\"etapa\":5,\"url_primeiro_login\":\"http://"
                   "padaria.exemplo.com.br\",\"uuid_ambiente\":\"7d1f4b9e-2c3a-4e5f-8a6b-9c0d1e2f3a4b\"}"
            << QStringLiteral("A resposta da identificação é inválida.");
        // An environment UUID belongs to a ready answer; while the request is still being prepared
        // it makes the answer invalid.
        QTest::newRow("preparando com ambiente")
            << "{" + uuid +
                   "\"situacao\":\"preparando\",\"host_reservado\":\"padaria.exemplo.com.br\",\"etapa\":2,"
                   "\"uuid_ambiente\":\"7d1f4b9e-2c3a-4e5f-8a6b-9c0d1e2f3a4b\"}"
            << RespostaInvalida;
        QTest::newRow("preparando")
            << "{" + uuid +
                   "\"situacao\":\"preparando\",\"host_reservado\":\"padaria.exemplo.com.br\",\"etapa\":2}"
            << QString();
        // Equal to 2 as a number, but refused: the step must be written as an integer. A parser
        // that turned numbers into doubles first would lose this difference.
        QTest::newRow("etapa 2.0")
            << "{" + uuid +
                   "\"situacao\":\"preparando\",\"host_reservado\":\"padaria.exemplo.com.br\",\"etapa\":2.0}"
            << RespostaInvalida;
        // Written out in full because the shared fragment holds the UUID that was asked for. A
        // well-formed answer about another request must not be taken for this one.
        QTest::newRow("outro pedido")
            << QByteArray("{\"uuid_solicitacao\":\"6f0e8c3a-1b2d-4c4e-9f60-7a8b9c0d1e2f\",\"situacao\":"
                          "\"preparando\",\"host_reservado\":\"padaria.exemplo.com.br\",\"etapa\":2}")
            << RespostaInvalida;
    }

    void execucao()
    {
        QFETCH(QByteArray, corpo);
        QFETCH(QString, falha);
        TServidorHTTPFalso servidor;
        THTTP http(servidor.Origem(), 5000, 5000);
        TPlataformaCadastroAutomaticoAcessoRemoto api(&http);
        servidor.Rotear("POST", "/v1/plataforma/cadastros/execucao", TRespostaRoteirizada::Json(200, corpo));
        TPlataformaCadastroAutomaticoResultadoConsulta resultado;
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { resultado = api.Consultar(UUIDPedido, Credencial43); }),
                 falha.isEmpty() ? SemExcecao() : falha);
        // Checked in the refused rows too, since the request has gone out by then. The order of
        // the members and the absence of blanks matter: conflitoERetomada cuts the UUID out of
        // this body by position.
        QCOMPARE(servidor.UltimaRequisicao().Corpo, "{\"uuid_solicitacao\":\"" + UUIDPedido.toLatin1() +
                                                        "\",\"credencial_continuacao\":\"" +
                                                        Credencial43.toLatin1() + "\"}");
        if (QTest::currentDataTag() == QByteArray("pronto")) {
            QCOMPARE(resultado.Destino.URLLogin, QStringLiteral("https://padaria.exemplo.com.br"));
            QCOMPARE(resultado.Etapa, 5);
        }
    }

    void acompanhamentoEErros()
    {
        TServidorHTTPFalso servidor;
        THTTP http(servidor.Origem(), 5000, 5000);
        TPlataformaCadastroAcessoRemoto api(&http);
        // Unlike the fragment in execucao_data, this one includes the opening brace.
        const QByteArray uuid = "{\"uuid_solicitacao\":\"" + UUIDPedido.toLatin1() + "\",";
        // Routing the path again replaces the earlier answer, so each call judges just the body it
        // was given.
        auto consultar = [&](const QByteArray &ACorpo) {
            servidor.Rotear("POST", "/v1/plataforma/cadastros/acompanhamento",
                            TRespostaRoteirizada::Json(200, ACorpo));
            return MensagemDaFalha<EHTTPErro>([&] { api.Consultar(UUIDPedido, Credencial43); });
        };
        // A login URL may not come while the request is still being prepared.
        QCOMPARE(consultar(uuid + "\"situacao\":\"preparando\",\"host_reservado\":\"p.exemplo.com.br\",\"url_"
                                  "primeiro_login\":\"https://p.exemplo.com.br\"}"),
                 RespostaInvalida);
        // The same members with a concluded state are accepted, and here the environment UUID may
        // be missing.
        QCOMPARE(consultar(uuid + "\"situacao\":\"cadastro_concluido\",\"host_reservado\":\"p.exemplo.com."
                                  "br\",\"url_primeiro_login\":\"https://p.exemplo.com.br\"}"),
                 SemExcecao());
        // A leading byte-order mark says nothing about the value.
        QCOMPARE(consultar("\xEF\xBB\xBF" + uuid +
                           "\"situacao\":\"cadastro_concluido\",\"host_reservado\":\"p.exemplo.com."
                           "br\",\"url_primeiro_login\":\"https://p.exemplo.com.br\"}"),
                 SemExcecao());
        // 250 letters and ".com" make 254 characters, one more than the 253 a DNS name may have;
        // the single label is also far over its limit of 63. Host and URL agree, so the mismatch
        // check is not what refuses it.
        const QByteArray host254 = QByteArray(250, 'a') + ".com";
        QCOMPARE(consultar(uuid + "\"situacao\":\"cadastro_concluido\",\"host_reservado\":\"" + host254 +
                           "\",\"url_primeiro_login\":\"https://" + host254 + "\"}"),
                 RespostaInvalida);

        // A success status is not enough: 202 with an empty body counts as an invalid answer.
        servidor.Rotear("POST", "/v1/plataforma/cadastros/confirmacao/envio",
                        TRespostaRoteirizada::Json(202, QByteArray()));
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { api.EnviarConfirmacao(UUIDPedido, Credencial43); }),
                 RespostaInvalida);
        TRespostaRoteirizada conflito =
            TRespostaRoteirizada::Json(409, "{\"codigo\":\"CONFLITO\",\"mensagem\":\"Já existe.\"}");
        conflito.ComCabecalho("X-Quelvora-Id-Requisicao", IdRequisicaoPlataforma);
        servidor.Rotear("POST", "/v1/plataforma/cadastros/confirmacao/envio", conflito);
        // The server's message is shown as sent, followed by the request id from the header on a
        // line of its own.
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { api.EnviarConfirmacao(UUIDPedido, Credencial43); }),
                 QStringLiteral("Já existe.\r\nCódigo de suporte: ") +
                     QString::fromLatin1(IdRequisicaoPlataforma));
        // A bad UTF-8 byte refuses the answer, rather than showing a message with a character made up.
        TRespostaRoteirizada malFormado =
            TRespostaRoteirizada::Json(409, "{\"codigo\":\"CONFLITO\",\"mensagem\":\"J\xE1 existe.\"}");
        // In the body above, \xE1 opens a three-byte UTF-8 sequence but a blank follows, so the
        // bytes are malformed. The header is the same as in the case before, which leaves the body
        // as the only difference.
        malFormado.ComCabecalho("X-Quelvora-Id-Requisicao", IdRequisicaoPlataforma);
        servidor.Rotear("POST", "/v1/plataforma/cadastros/confirmacao/envio", malFormado);
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { api.EnviarConfirmacao(UUIDPedido, Credencial43); }),
                 RespostaInvalida);
        // A message member that is present but null is no message; the answer is refused instead
        // of showing an empty text.
        servidor.Rotear("POST", "/v1/plataforma/cadastros/confirmacao/envio",
                        TRespostaRoteirizada::Json(409, "{\"codigo\":\"CONFLITO\",\"mensagem\":null}"));
        QCOMPARE(MensagemDaFalha<EHTTPErro>([&] { api.EnviarConfirmacao(UUIDPedido, Credencial43); }),
                 RespostaInvalida);
        // The count before and after proves that a malformed UUID is stopped before anything is
        // sent.
        const int enviadas = servidor.QuantidadeRequisicoes();
        QCOMPARE(MensagemDaFalha([&] { api.Consultar(QStringLiteral("x"), Credencial43); }),
                 QStringLiteral("UUID inválido."));
        QCOMPARE(servidor.QuantidadeRequisicoes(), enviadas);
    }

    // The request is on disk before the finalisation is sent; a failed finalisation keeps it, and the
    // retry sends the same request UUID and credential.
    void finalizacaoGuardaPedido()
    {
        QTemporaryDir pasta;
        TServidorHTTPFalso servidor;
        RotearIdentificacaoAceita(servidor);
        servidor.Rotear("POST", "/v1/plataforma/cadastros/previsao",
                        TRespostaRoteirizada::Json(200, "{\"host_sugerido\":\"padaria.exemplo.com.br\"}"));
        // The first finalisation fails with 503 and the second is accepted, which gives the retry
        // below its two answers.
        servidor.RotearSequencia("POST", "/v1/plataforma/cadastros/finalizacao",
                                 {ErroPlataforma(503, "INDISPONIVEL", "Tente mais tarde."),
                                  TRespostaRoteirizada::Json(202, "{\"situacao\":\"cadastro_aceito\"}")});
        TPlataformaCadastroAssistenteOperacoes operacoes(servidor.Origem(), pasta.path(), QString());
        // The steps have a fixed order, code sent, code confirmed, then forecast. Asking for the
        // forecast first is refused.
        QCOMPARE(MensagemDaFalha([&] { operacoes.Prever(QStringLiteral("Padaria")); }),
                 QStringLiteral("Esta operação não está disponível neste passo da identificação."));
        operacoes.EnviarCodigo(QStringLiteral(" Ana@Exemplo.com.br"));
        operacoes.Confirmar(QStringLiteral("123456"));
        QCOMPARE(operacoes.Prever(QStringLiteral("Padaria")), QStringLiteral("padaria.exemplo.com.br"));
        const QByteArray token = TokenConfirmadoEnviado(servidor);
        // The forecast already carries the request's UUID, although nothing has been saved yet:
        // the UUID is chosen in memory and later becomes the one on disk.
        QCOMPARE(servidor.UltimaRequisicao().Corpo,
                 "{\"uuid_solicitacao\":\"" + operacoes.UUIDPedido().toLatin1() +
                     "\",\"nome_empresa\":\"Padaria\",\"token_identificacao\":\"" + token + "\"}");
        QVERIFY(!operacoes.PedidoPersistido());

        // Caught by hand because the status, code and request id are checked besides the message.
        // The flag makes the test fail if nothing is thrown.
        bool falhou = false;
        try {
            operacoes.Finalizar(QStringLiteral(" Padaria "), QStringLiteral("Ana"), QString(),
                                QStringLiteral("admin"), QStringLiteral("senha-muito-longa"));
        } catch (const EHTTPErro &e) {
            // The message is a general one in place of the server's "Tente mais tarde.", while
            // status, error code and request id still come from the answer.
            QCOMPARE(e.Message(), QStringLiteral("Não foi possível confirmar a finalização do cadastro."));
            QCOMPARE(e.CodigoStatusHTTP(), 503);
            QCOMPARE(e.CodigoErro(), QStringLiteral("INDISPONIVEL"));
            QCOMPARE(e.IdRequisicao(), QString::fromLatin1(IdRequisicaoPlataforma));
            falhou = true;
        }
        QVERIFY(falhou);
        QVERIFY(operacoes.PedidoPersistido());
        // A separate object reads the file, so the check sees what is on disk and not what the
        // assistant remembers.
        const TPlataformaCadastroSolicitacao guardado =
            TPlataformaCadastroSolicitacaoLocal(servidor.Origem(), pasta.path(), operacoes.UUIDPedido())
                .Carregar();
        QCOMPARE(guardado.NomeEmpresa, QStringLiteral("Padaria"));
        QCOMPARE(guardado.EmailResponsavel, QStringLiteral("ana@exemplo.com.br"));
        // Kept for the comparison with the retry at the end.
        const QByteArray primeira = servidor.UltimaRequisicao().Corpo;
        // The credential sent is the one read back from the file; were they different, a restart
        // could not continue this request. The empty CNPJ is sent as an empty string, not left
        // out.
        QCOMPARE(primeira,
                 "{\"uuid_solicitacao\":\"" + guardado.UUIDSolicitacao.toLatin1() +
                     "\",\"credencial_continuacao\":\"" + guardado.CredencialContinuacao.toLatin1() +
                     "\",\"token_identificacao\":\"" + token +
                     "\",\"nome_empresa\":\"Padaria\",\"nome_responsavel\":\"Ana\",\"email_responsavel\":"
                     "\"ana@exemplo.com.br\",\"cnpj\":\"\",\"login_administrador\":\"admin\","
                     "\"senha_administrador\":\"senha-muito-longa\"}");

        // Once saved, the request is bound to its names: a retry with another company is refused
        // instead of changing them.
        QCOMPARE(MensagemDaFalha([&] {
                     operacoes.Finalizar(QStringLiteral("Outra"), QStringLiteral("Ana"), QString(),
                                         QStringLiteral("admin"), QStringLiteral("senha-muito-longa"));
                 }),
                 QStringLiteral("Os nomes deste pedido não podem ser substituídos."));
        // The e-mail is bound in the same way.
        QCOMPARE(MensagemDaFalha([&] { operacoes.EnviarCodigo(QStringLiteral("bia@exemplo.com.br")); }),
                 QStringLiteral("O e-mail deste pedido não pode ser substituído."));
        // The name comes without the blanks of the first attempt, and the body must still be
        // identical, because the trimmed value is what is sent.
        operacoes.Finalizar(QStringLiteral("Padaria"), QStringLiteral("Ana"), QString(),
                            QStringLiteral("admin"), QStringLiteral("senha-muito-longa"));
        QCOMPARE(servidor.UltimaRequisicao().Corpo, primeira);
    }

    // 401 "IDENTIFICACAO_NAO_AUTORIZADA" asks for a new e-mail confirmation; another 401 does not.
    void reconfirmarEmail()
    {
        // Both rounds get the same 401 status, so only the error code can make the difference.
        for (const QByteArray &codigo : {QByteArray("IDENTIFICACAO_NAO_AUTORIZADA"), QByteArray("OUTRO")}) {
            QTemporaryDir pasta;
            TServidorHTTPFalso servidor;
            RotearIdentificacaoAceita(servidor);
            servidor.Rotear("POST", "/v1/plataforma/cadastros/previsao", ErroPlataforma(401, codigo));
            TPlataformaCadastroAssistenteOperacoes operacoes(servidor.Origem(), pasta.path(), QString());
            operacoes.EnviarCodigo(QStringLiteral("ana@exemplo.com.br"));
            operacoes.Confirmar(QStringLiteral("123456"));
            // The forecast fails in both rounds; what differs is the state it leaves behind.
            QVERIFY(MensagemDaFalha<EHTTPErro>([&] { operacoes.Prever(QStringLiteral("Padaria")); }) !=
                    SemExcecao());
            const bool reconfirmar = codigo == "IDENTIFICACAO_NAO_AUTORIZADA";
            QCOMPARE(operacoes.PrecisaConfirmarEmail(), reconfirmar);
            // After the refusal the flow starts over with the same e-mail; otherwise the confirmation stands
            // and no new code is sent.
            const int antes = servidor.QuantidadeRequisicoes();
            QCOMPARE(MensagemDaFalha([&] { operacoes.EnviarCodigo(QStringLiteral("ana@exemplo.com.br")); }),
                     reconfirmar
                         ? SemExcecao()
                         : QStringLiteral("Esta operação não está disponível neste passo da identificação."));
            // Starting over takes two requests. In the other round the refusal is local and
            // nothing reaches the server.
            QCOMPARE(servidor.QuantidadeRequisicoes() - antes, reconfirmar ? 2 : 0);
        }
    }

    // A 409 "CADASTRO_CONFLITO" on the execution query is answered by the manual road's follow-up; the
    // conversion into saved connections keeps only the ready ones and skips a failing query.
    void conflitoERetomada()
    {
        QTemporaryDir pasta;
        // ListarConexoesConcluidas receives only the origin, so it must read the default folder
        // under LOCALAPPDATA. The variable is set before the store is built so that both work in
        // the temporary folder.
        qputenv("LOCALAPPDATA", QFile::encodeName(pasta.path()));
        TServidorHTTPFalso servidor;
        TPlataformaCadastroSolicitacoesLocais pedidos(servidor.Origem(), QString());
        QList<QString> uuids;
        for (const QString &nome : {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")})
            uuids << pedidos.Criar(nome, QStringLiteral("Ana"), QStringLiteral("ana@exemplo.com.br"))
                         .UUIDSolicitacao;
        // The store lists by UUID, so it is not known in advance whether A, B or C comes first.
        // The answers below go by position, and the expected name is read from this list.
        const QList<TPlataformaCadastroLocalSolicitacao> lista = pedidos.Listar();
        // First in the store's order: ready through the manual road; second: its query fails; third:
        // preparing.
        TRespostaRoteirizada conflito = ErroPlataforma(409, "CADASTRO_CONFLITO");
        QList<TRespostaRoteirizada> execucoes{conflito, ErroPlataforma(500, "FALHA"),
                                              TRespostaRoteirizada::Json(200, QByteArray())};
        // The answer must repeat the UUID that was asked for, so it is built from the request. The
        // text {"uuid_solicitacao":" is 21 characters long, so the UUID starts at index 21 and
        // takes 36.
        execucoes[2].CorpoDaRequisicao = [](const TRequisicaoGravada &ARequisicao) {
            return "{\"uuid_solicitacao\":\"" + ARequisicao.Corpo.mid(21, 36) +
                   "\",\"situacao\":\"preparando\",\"host_reservado\":\"c.exemplo.com.br\",\"etapa\":3}";
        };
        servidor.RotearSequencia("POST", "/v1/plataforma/cadastros/execucao", execucoes);
        TRespostaRoteirizada acompanhamento = TRespostaRoteirizada::Json(200, QByteArray());
        // Cuts at the same position, which works because the follow-up's body also starts with the
        // request UUID.
        acompanhamento.CorpoDaRequisicao = [](const TRequisicaoGravada &ARequisicao) {
            return "{\"uuid_solicitacao\":\"" + ARequisicao.Corpo.mid(21, 36) +
                   "\",\"situacao\":\"cadastro_concluido\",\"host_reservado\":\"a.exemplo.com.br\","
                   "\"url_primeiro_login\":\"https://a.exemplo.com.br\",\"uuid_ambiente\":"
                   "\"7d1f4b9e-2c3a-4e5f-8a6b-9c0d1e2f3a4b\"}";
        };
        servidor.Rotear("POST", "/v1/plataforma/cadastros/acompanhamento", acompanhamento);

        const QList<TConexaoLocal> conexoes = ListarConexoesConcluidas(servidor.Origem());
        // The failed query and the unfinished request are left out, and neither stops the
        // conversion of the one that is ready.
        QCOMPARE(conexoes.size(), 1);
        QCOMPARE(conexoes.at(0).NomeCliente, lista.at(0).NomeEmpresa);
        QCOMPARE(conexoes.at(0).URLCentral, servidor.Origem());
        QCOMPARE(conexoes.at(0).Destino.URLLogin, QStringLiteral("https://a.exemplo.com.br"));
        QCOMPARE(conexoes.at(0).Destino.UUIDAmbiente, QStringLiteral("7d1f4b9e-2c3a-4e5f-8a6b-9c0d1e2f3a4b"));
        // Three execution queries and one follow-up. The 500 is neither repeated nor sent on to
        // the follow-up, and creating the requests sent nothing.
        QCOMPARE(servidor.QuantidadeRequisicoes(), 4);
    }
};

// The class is declared in a .cpp file, so its meta-object code comes from the .moc included
// below; without that include the program would not link.
QUELVORA_TESTE_GUILESS_MAIN(tst_plataforma_cadastro, TTestePlataformaCadastro)

} // namespace tst_plataforma_cadastro

#include "tst_plataforma_cadastro.moc"
