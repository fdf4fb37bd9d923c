/*
 * Checks the parts of the manifest query that need no network: validation of its configuration,
 * building of the manifest address and the size-limited receive buffer. Failures are compared by
 * their message text, which MensagemDaFalha takes from the expected exception type, with
 * SemExcecao standing for no failure. Address building starts from a configuration that has passed
 * Create, so the first group of tests covers what the second relies on.
 */
#include "tests/support/excecao_teste.h"
#include "update-client/manifesto_consulta.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace tst_consulta_manifesto {

namespace {

// Only the outcome of the validation matters here, so the created configuration is dropped. A
// valid set of arguments gives SemExcecao and a refused one the text of its message.
QString Conferir(const QString &AEndereco, int AConexao = 5000, int AResposta = 15000, int ATotal = 30000,
                 TAtualizacaoModalidade AModalidade = TAtualizacaoModalidade::amSemAssinatura)
{
    return MensagemDaFalha<EAtualizacaoManifestoConsultaErro>([&] {
        TAtualizacaoManifestoConsultaConfiguracao::Create(AEndereco, AConexao, AResposta, ATotal,
                                                          AModalidade);
    });
}

} // namespace

class TTesteConsultaManifesto : public QObject
{
    Q_OBJECT

private slots:
    // Each refused row breaks a single rule and keeps the other values valid, so the expected
    // message does not depend on the order in which the rules are checked.
    void ConfiguracaoConferida_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<int>("conexao");
        QTest::addColumn<int>("resposta");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("mensagem");

        // Used for text that cannot be taken as an address at all: empty, with surrounding blanks
        // or not parseable. The next message is for addresses that parse but have a form the query
        // does not allow.
        const QString invalido = u"O endereço oficial das atualizações é inválido."_s;
        const QString https =
            u"A consulta exige um endereço HTTPS absoluto, sem credenciais, parâmetros ou fragmento."_s;
        QTest::newRow("válido") << u"https://downloads.quelvora.com.br"_s << 5000 << 15000 << 30000
                                << SemExcecao();
        // A port and trailing slashes are allowed, and 1 is the smallest time limit accepted, next
        // to the refused 0 further down.
        QTest::newRow("com porta e barras") << u"https://localhost:8443//"_s << 1 << 1 << 1 << SemExcecao();
        QTest::newRow("vazio") << QString() << 1 << 1 << 1 << invalido;
        QTest::newRow("brancos em volta") << u" https://a.com.br"_s << 1 << 1 << 1 << invalido;
        QTest::newRow("não analisável") << u"https://a b.com.br"_s << 1 << 1 << 1 << invalido;
        QTest::newRow("http") << u"http://a.com.br"_s << 1 << 1 << 1 << https;
        QTest::newRow("relativo") << u"/manifestos"_s << 1 << 1 << 1 << https;
        QTest::newRow("usuário") << u"https://eu@a.com.br"_s << 1 << 1 << 1 << https;
        QTest::newRow("senha") << u"https://eu:x@a.com.br"_s << 1 << 1 << 1 << https;
        QTest::newRow("parâmetros") << u"https://a.com.br?x=1"_s << 1 << 1 << 1 << https;
        // A lone "#" counts as a fragment even though nothing follows it, so testing only for a
        // non-empty fragment would let this row through.
        QTest::newRow("fragmento vazio") << u"https://a.com.br#"_s << 1 << 1 << 1 << https;
        QTest::newRow("conexão 0") << u"https://a.com.br"_s << 0 << 1 << 1
                                   << u"O prazo de conexão da consulta deve ser maior que zero."_s;
        QTest::newRow("resposta negativa")
            << u"https://a.com.br"_s << 1 << -1 << 1
            << u"O prazo entre respostas da consulta deve ser maior que zero."_s;
        QTest::newRow("total 0") << u"https://a.com.br"_s << 1 << 1 << 0
                                 << u"O prazo total da consulta deve ser maior que zero."_s;
    }

    void ConfiguracaoConferida()
    {
        QFETCH(QString, endereco);
        QFETCH(int, conexao);
        QFETCH(int, resposta);
        QFETCH(int, total);
        QFETCH(QString, mensagem);
        QCOMPARE(Conferir(endereco, conexao, resposta, total), mensagem);
    }

    // A cast can put any number into the enumeration, so 9 stands for a value that matches no
    // known modality and must be refused on creation.
    void ModalidadeForaDaEnumeracao()
    {
        QCOMPARE(Conferir(u"https://a.com.br"_s, 1, 1, 1, static_cast<TAtualizacaoModalidade>(9)),
                 u"A modalidade da atualização é inválida."_s);
    }

    void EnderecoDoManifesto()
    {
        auto configuracao = TAtualizacaoManifestoConsultaConfiguracao::Create(
            u"https://localhost:8443/"_s, 5000, 15000, 30000, TAtualizacaoModalidade::amSemAssinatura);
        // The trailing slash is dropped on creation, so appending "/manifestos" does not produce a
        // double slash.
        QCOMPARE(configuracao.EnderecoBase, u"https://localhost:8443"_s);
        QCOMPARE(
            MontarEnderecoManifesto(configuracao, u"quelvora-erp-desktop"_s, TAtualizacaoCanal::caPiloto,
                                    TAtualizacaoArquitetura::aaWin64),
            u"https://localhost:8443/manifestos/v1/quelvora-erp-desktop/piloto/windows/win64/manifesto.json"_s);
        // The modality decides the file name at the end of the address: manifesto.json when
        // unsigned, manifesto.p7 when signed. The lambda below captures this object by reference
        // and so works with the signed setting.
        configuracao.Modalidade = TAtualizacaoModalidade::amAssinada;
        QCOMPARE(
            MontarEnderecoManifesto(configuracao, u"quelvora-erp-desktop"_s, TAtualizacaoCanal::caEstavel,
                                    TAtualizacaoArquitetura::aaWin32),
            u"https://localhost:8443/manifestos/v1/quelvora-erp-desktop/estavel/windows/win32/manifesto.p7"_s);

        const auto falha = [&](const QString &AProduto, TAtualizacaoCanal ACanal,
                               TAtualizacaoArquitetura AArq) {
            return MensagemDaFalha<EAtualizacaoManifestoConsultaErro>(
                [&] { MontarEnderecoManifesto(configuracao, AProduto, ACanal, AArq); });
        };
        // The product becomes a segment of the path, so a value that would climb out of its folder
        // is refused. The next two calls use the valid product "x" to reach the channel and
        // architecture checks.
        QCOMPARE(falha(u"../x"_s, TAtualizacaoCanal::caEstavel, TAtualizacaoArquitetura::aaWin32),
                 u"O produto da consulta de atualização é inválido."_s);
        QCOMPARE(falha(u"x"_s, static_cast<TAtualizacaoCanal>(5), TAtualizacaoArquitetura::aaWin32),
                 u"O canal da consulta de atualização é inválido."_s);
        QCOMPARE(falha(u"x"_s, TAtualizacaoCanal::caEstavel, static_cast<TAtualizacaoArquitetura>(5)),
                 u"A arquitetura da consulta de atualização é inválida."_s);
    }

    // With a limit of N bytes, N-1 are written first, leaving room for one. "bc" would make N+1
    // and is refused, "b" then fills the buffer to exactly N, and "c" is refused because nothing
    // is left.
    void FluxoLimitado()
    {
        TAtualizacaoManifestoFluxoLimitado fluxo(LimiteManifestoBytes);
        QCOMPARE(fluxo.write(QByteArray(LimiteManifestoBytes - 1, 'a')), LimiteManifestoBytes - 1);
        QCOMPARE(MensagemDaFalha<EAtualizacaoManifestoTamanhoExcedido>([&] { fluxo.write("bc"); }),
                 u"O conteúdo recebido excedeu o limite permitido."_s);
        // Succeeds only if the refused "bc" stored nothing; had its first byte been kept, the
        // buffer would already be full.
        QCOMPARE(fluxo.write("b"), qint64(1));
        QCOMPARE(MensagemDaFalha<EAtualizacaoManifestoTamanhoExcedido>([&] { fluxo.write("c"); }),
                 u"O conteúdo recebido excedeu o limite permitido."_s);
        QCOMPARE(fluxo.data().size(), LimiteManifestoBytes);
        // The final bytes are the last "a" and the single "b", so neither refused write altered
        // the content.
        QVERIFY(fluxo.data().endsWith("ab"));
    }
};

} // namespace tst_consulta_manifesto

// Called with the program's arguments, which qExec reads for options such as the tests to run; its
// result is zero when all of them pass.
int ExecutarTestesConsultaManifesto(int argc, char **argv)
{
    using namespace tst_consulta_manifesto;
    TTesteConsultaManifesto teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_consulta_manifesto.moc"
