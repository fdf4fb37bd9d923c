#include "tests/support/excecao_teste.h"
#include "tests/update-client/manifesto_teste.h"
#include "update-client/manifesto_json.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace tst_manifesto_json {

namespace {

QString Campo(const QString &ACaminho, const QString &AMotivo)
{
    return u"Campo inválido: "_s + ACaminho + u" ("_s + AMotivo + u")."_s;
}

QByteArray Pacote(const QByteArray &AURL, const QByteArray &ATamanho = "1024",
                  const QByteArray &ASha256 = QByteArray(64, 'a'))
{
    return "{\"url\":\"" + AURL + "\",\"tamanho_bytes\":" + ATamanho + ",\"sha256\":\"" + ASha256 + "\"}";
}

QByteArray Contratos(int AQuantidade)
{
    QByteArray lista = "[";
    for (int i = 1; i <= AQuantidade; ++i)
        lista += (i > 1 ? ",\"v" : "\"v") + QByteArray::number(i) + '"';
    return lista + ']';
}

QString LerFalha(const QByteArray &AJson)
{
    return MensagemDaFalha<EAtualizacaoManifestoInvalido>([&AJson] {
        TAtualizacaoManifesto manifesto;
        LerManifestoAtualizacao(AJson, manifesto);
    });
}

} // namespace

class TTesteManifestoJSON : public QObject
{
    Q_OBJECT

private slots:
    void MensagensDoLeitor_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("mensagem");

        const auto linha = [](const char *ANome, const TManifestoTeste &AManifesto,
                              const QString &AMensagem) {
            QTest::newRow(ANome) << AManifesto.Json() << AMensagem;
        };
        using M = TManifestoTeste;
        // The member set, in document order: unknown names first, then repetitions.
        linha("membro a mais", M().Mais("extra", "1"), Campo(u"extra"_s, u"campo desconhecido"_s));
        linha("membro repetido com valores válidos", M().Mais("build", "4"),
              Campo(u"build"_s, u"campo repetido"_s));
        linha("desconhecido depois de um repetido", M().Mais("build", "5").Mais("extra", "1"),
              Campo(u"extra"_s, u"campo desconhecido"_s));
        linha("nome com outra caixa", M().Sem("notas").Mais("Notas", "\"x\""),
              Campo(u"Notas"_s, u"campo desconhecido"_s));
        linha("membro ausente", M().Sem("notas"), Campo(u"notas"_s, u"campo obrigatório ausente"_s));
        linha("primeiro ausente na ordem da tabela", M().Sem("situacao").Sem("formato"),
              Campo(u"formato"_s, u"campo obrigatório ausente"_s));
        // Each member's rules.
        linha("formato 2", M().Com("formato", "2"), Campo(u"formato"_s, u"formato não suportado"_s));
        linha("formato em texto", M().Com("formato", "\"1\""),
              Campo(u"formato"_s, u"número inteiro esperado"_s));
        linha("produto fora do padrão", M().Com("produto", "\"Quelvora-ERP\""),
              Campo(u"produto"_s, u"identificador de produto inválido"_s));
        linha("produto em branco", M().Com("produto", "\"  \""), Campo(u"produto"_s, u"texto vazio"_s));
        linha("produto longo", M().Com("produto", '"' + QByteArray(101, 'a') + '"'),
              Campo(u"produto"_s, u"texto excede o tamanho permitido"_s));
        linha("produto nulo", M().Com("produto", "null"), Campo(u"produto"_s, u"texto esperado"_s));
        linha("canal desconhecido", M().Com("canal", "\"Estavel\""),
              u"Campo inválido: canal (canal desconhecido)."_s);
        linha("sistema", M().Com("sistema", "\"linux\""), Campo(u"sistema"_s, u"sistema não suportado"_s));
        linha("arquitetura", M().Com("arquitetura", "\"arm64\""),
              u"Campo inválido: arquitetura (arquitetura desconhecida)."_s);
        linha("versão com zero à esquerda", M().Com("versao", "\"0.03.0\""),
              Campo(u"versao"_s, u"versão inválida"_s));
        linha("build 1.0", M().Com("build", "1.0"), Campo(u"build"_s, u"número inteiro esperado"_s));
        linha("build com expoente", M().Com("build", "1e2"), Campo(u"build"_s, u"número inteiro esperado"_s));
        linha("build acima de 32 bits", M().Com("build", "2147483648"),
              Campo(u"build"_s, u"número fora do limite permitido"_s));
        linha("build zero", M().Com("build", "0"), Campo(u"build"_s, u"valor positivo esperado"_s));
        linha("sequência negativa", M().Com("sequencia", "-1"),
              Campo(u"sequencia"_s, u"valor positivo esperado"_s));
        linha("sequência acima de 64 bits", M().Com("sequencia", "9223372036854775808"),
              Campo(u"sequencia"_s, u"número inteiro esperado"_s));
        const QString data = u"data UTC esperada no formato AAAA-MM-DDTHH:MM:SSZ"_s;
        linha("data com espaço", M().Com("publicado_em", "\"2026-01-10 12:00:00Z\""),
              Campo(u"publicado_em"_s, data));
        linha("data sem Z", M().Com("publicado_em", "\"2026-01-10T12:00:00z\""),
              Campo(u"publicado_em"_s, data));
        linha("data inexistente", M().Com("vence_em", "\"2026-02-30T12:00:00Z\""),
              Campo(u"vence_em"_s, data));
        linha("hora inexistente", M().Com("vence_em", "\"2026-02-10T24:00:00Z\""),
              Campo(u"vence_em"_s, data));
        linha("data longa", M().Com("vence_em", "\"2026-02-10T12:00:00.0Z\""),
              Campo(u"vence_em"_s, u"texto excede o tamanho permitido"_s));
        linha("vencimento igual à publicação", M().Com("vence_em", "\"2026-01-10T12:00:00Z\""),
              Campo(u"vence_em"_s, u"deve ser posterior à data de publicação"_s));
        // "pacote".
        const QString https = u"endereço HTTPS absoluto, sem credenciais ou fragmento, esperado"_s;
        linha("pacote lista", M().Com("pacote", "[]"), Campo(u"pacote"_s, u"objeto esperado"_s));
        linha("pacote com membro a mais",
              M().Com("pacote", Pacote("https://a.b/x").chopped(1) + ",\"extra\":1}"),
              Campo(u"pacote.extra"_s, u"campo desconhecido"_s));
        linha("pacote com url repetida",
              M().Com("pacote", Pacote("https://a.b/x").chopped(1) + ",\"url\":\"https://a.b/x\"}"),
              Campo(u"pacote.url"_s, u"campo repetido"_s));
        linha("pacote sem sha256", M().Com("pacote", "{\"url\":\"https://a.b/x\",\"tamanho_bytes\":1}"),
              Campo(u"pacote.sha256"_s, u"campo obrigatório ausente"_s));
        linha("url http", M().Com("pacote", Pacote("http://a.b/x")), Campo(u"pacote.url"_s, https));
        linha("url com usuário", M().Com("pacote", Pacote("https://eu@a.b/x")),
              Campo(u"pacote.url"_s, https));
        linha("url com senha", M().Com("pacote", Pacote("https://eu:segredo@a.b/x")),
              Campo(u"pacote.url"_s, https));
        linha("url com fragmento", M().Com("pacote", Pacote("https://a.b/x#y")),
              Campo(u"pacote.url"_s, https));
        linha("url com branco antes", M().Com("pacote", Pacote(" https://a.b/x")),
              Campo(u"pacote.url"_s, https));
        linha("url relativa", M().Com("pacote", Pacote("/x/setup.exe")), Campo(u"pacote.url"_s, https));
        linha("url sem host", M().Com("pacote", Pacote("https:///x")), Campo(u"pacote.url"_s, https));
        linha("url que não é endereço", M().Com("pacote", Pacote("https://a.b:porta/x")),
              Campo(u"pacote.url"_s, u"endereço inválido"_s));
        linha("tamanho zero", M().Com("pacote", Pacote("https://a.b/x", "0")),
              Campo(u"pacote.tamanho_bytes"_s, u"valor positivo esperado"_s));
        linha("sha256 com 63 dígitos", M().Com("pacote", Pacote("https://a.b/x", "1", QByteArray(63, 'a'))),
              Campo(u"pacote.sha256"_s, u"64 caracteres esperados"_s));
        linha("sha256 com 65 dígitos", M().Com("pacote", Pacote("https://a.b/x", "1", QByteArray(65, 'a'))),
              Campo(u"pacote.sha256"_s, u"texto excede o tamanho permitido"_s));
        linha("sha256 não hexadecimal", M().Com("pacote", Pacote("https://a.b/x", "1", QByteArray(64, 'g'))),
              Campo(u"pacote.sha256"_s, u"valor hexadecimal esperado"_s));
        // "contratos_api".
        linha("contratos em texto", M().Com("contratos_api", "\"v1\""),
              Campo(u"contratos_api"_s, u"lista esperada"_s));
        linha("contratos vazios", M().Com("contratos_api", "[]"),
              Campo(u"contratos_api"_s, u"ao menos um contrato é obrigatório"_s));
        linha("17 contratos", M().Com("contratos_api", Contratos(17)),
              Campo(u"contratos_api"_s, u"quantidade excede o limite permitido"_s));
        linha("contrato repetido", M().Com("contratos_api", "[\"v1\",\"v1\"]"),
              Campo(u"contratos_api.1"_s, u"contrato repetido"_s));
        linha("contrato v01", M().Com("contratos_api", "[\"v2\",\"v01\"]"),
              Campo(u"contratos_api.1"_s, u"identificador de contrato inválido"_s));
        linha("contrato v0", M().Com("contratos_api", "[\"v0\"]"),
              Campo(u"contratos_api.0"_s, u"identificador de contrato inválido"_s));
        linha("contrato v+1", M().Com("contratos_api", "[\"v+1\"]"),
              Campo(u"contratos_api.0"_s, u"identificador de contrato inválido"_s));
        linha("contrato acima de 32 bits", M().Com("contratos_api", "[\"v2147483648\"]"),
              Campo(u"contratos_api.0"_s, u"identificador de contrato inválido"_s));
        linha("contrato numérico", M().Com("contratos_api", "[1]"),
              Campo(u"contratos_api.0"_s, u"texto esperado"_s));
        // "atualizador_minimo".
        linha("atualizador mínimo com versão curta",
              M().Com("atualizador_minimo", "{\"versao\":\"1.0\",\"build\":1}"),
              Campo(u"atualizador_minimo.versao"_s, u"versão inválida"_s));
        linha("atualizador mínimo com build repetido",
              M().Com("atualizador_minimo", "{\"versao\":\"1.0.0\",\"build\":1,\"build\":1}"),
              Campo(u"atualizador_minimo.build"_s, u"campo repetido"_s));
        linha("atualizador mínimo com build zero",
              M().Com("atualizador_minimo", "{\"versao\":\"1.0.0\",\"build\":0}"),
              Campo(u"atualizador_minimo.build"_s, u"valor positivo esperado"_s));
        // The rest.
        linha("obrigatória em texto", M().Com("obrigatoria", "\"sim\""),
              Campo(u"obrigatoria"_s, u"valor verdadeiro ou falso esperado"_s));
        linha("motivo longo", M().Com("motivo", '"' + QByteArray(501, 'm') + '"'),
              Campo(u"motivo"_s, u"texto excede o tamanho permitido"_s));
        linha("notas em branco", M().Com("notas", "\" \""), Campo(u"notas"_s, u"texto vazio"_s));
        linha("notas longas", M().Com("notas", '"' + QByteArray(2001, 'n') + '"'),
              Campo(u"notas"_s, u"texto excede o tamanho permitido"_s));
        linha("situação", M().Com("situacao", "\"pausado\""),
              u"Campo inválido: situacao (situação desconhecida)."_s);
        // Rules across members.
        linha("obrigatória sem motivo", M().Com("obrigatoria", "true").Com("motivo", "\"  \""),
              Campo(u"motivo"_s, u"uma atualização obrigatória deve explicar o motivo"_s));
        linha("suspenso sem motivo", M().Com("situacao", "\"suspenso\""),
              Campo(u"motivo"_s, u"um manifesto suspenso deve explicar o motivo"_s));
        linha(
            "suspenso e obrigatório",
            M().Com("situacao", "\"suspenso\"").Com("obrigatoria", "true").Com("motivo", "\"Falha grave.\""),
            Campo(u"obrigatoria"_s, u"um manifesto suspenso não pode exigir atualização"_s));
        // The document as a whole.
        QTest::newRow("vazio") << QByteArray() << u"O manifesto está vazio."_s;
        QTest::newRow("acima de 64 KiB") << (M().Com("notas", '"' + QByteArray(65536, 'n') + '"').Json())
                                         << u"O manifesto excede o tamanho máximo permitido."_s;
        QTest::newRow("raiz lista") << QByteArray("[1]") << u"A raiz do manifesto deve ser um objeto JSON."_s;
    }

    void MensagensDoLeitor()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, mensagem);
        QCOMPARE(LerFalha(json), mensagem);
    }

    void JSONInvalidoTrazAMensagemDoLeitor_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("truncado") << QByteArray("{\"formato\":1");
        QTest::newRow("UTF-8 inválido") << QByteArray("{\"notas\":\"\xC3\x28\"}");
        QTest::newRow("marca de ordem de bytes") << QByteArray("\xEF\xBB\xBF{}");
    }

    void JSONInvalidoTrazAMensagemDoLeitor()
    {
        QFETCH(QByteArray, json);
        const QString falha = LerFalha(json);
        const QString prefixo = u"O manifesto não contém um JSON UTF-8 válido: "_s;
        QVERIFY2(falha.startsWith(prefixo) && falha.size() > prefixo.size(), qPrintable(falha));
    }

    void ManifestoValidoLidoComSeusValores()
    {
        const QByteArray sha = QByteArray("ABCDEF0123456789").repeated(4);
        const QByteArray json = TManifestoTeste()
                                    .Com("sequencia", "9007199254740993")
                                    .Com("pacote", Pacote("https://a.b/setup.exe", "4294967296", sha))
                                    .Com("contratos_api", "[\"v1\",\"v12\"]")
                                    .Com("situacao", "\"suspenso\"")
                                    .Com("motivo", "\" Retirada: falha na emissão. \"")
                                    .Json();
        TAtualizacaoManifesto manifesto;
        LerManifestoAtualizacao(json, manifesto);
        QCOMPARE(manifesto.Formato, 1);
        QCOMPARE(manifesto.Produto, u"quelvora-erp-desktop"_s);
        QCOMPARE(manifesto.Canal, TAtualizacaoCanal::caEstavel);
        QCOMPARE(manifesto.Arquitetura, TAtualizacaoArquitetura::aaWin32);
        QCOMPARE(manifesto.VersaoPublica, u"0.3.0"_s);
        QCOMPARE(manifesto.Build, 4);
        QCOMPARE(manifesto.Sequencia, Q_INT64_C(9007199254740993)); // beyond a double's exact integers
        QCOMPARE(manifesto.PublicadoEmUtc, QDateTime(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC));
        QCOMPARE(manifesto.VenceEmUtc.timeSpec(), Qt::UTC);
        QCOMPARE(manifesto.Pacote.URL, u"https://a.b/setup.exe"_s);
        QCOMPARE(manifesto.Pacote.TamanhoBytes, Q_INT64_C(4294967296));
        QCOMPARE(manifesto.Pacote.Sha256, QString::fromLatin1(sha.toLower()));
        QCOMPARE(manifesto.ContratosAPI, QStringList({u"v1"_s, u"v12"_s}));
        QCOMPARE(manifesto.AtualizadorMinimo.VersaoPublica, u"0.2.0"_s);
        QCOMPARE(manifesto.AtualizadorMinimo.Build, 1);
        QCOMPARE(manifesto.Obrigatoria, false);
        QCOMPARE(manifesto.Motivo, u" Retirada: falha na emissão. "_s); // kept as received
        QCOMPARE(manifesto.Notas, u"Correções no cadastro de produtos."_s);
        QCOMPARE(manifesto.Situacao, TAtualizacaoManifestoSituacao::smSuspenso);
    }

    void LimitesAceitos()
    {
        // 16 contracts, a blank reason on an optional update, 100-character texts and a 64-bit sequence.
        const QByteArray json = TManifestoTeste()
                                    .Com("contratos_api", Contratos(16))
                                    .Com("motivo", "\"   \"")
                                    .Com("canal", "\"piloto\"")
                                    .Com("arquitetura", "\"win64\"")
                                    .Com("sequencia", "9223372036854775807")
                                    .Com("notas", '"' + QByteArray(2000, 'n') + '"')
                                    .Json();
        TAtualizacaoManifesto manifesto;
        LerManifestoAtualizacao(json, manifesto);
        QCOMPARE(manifesto.ContratosAPI.size(), 16);
        QCOMPARE(manifesto.Canal, TAtualizacaoCanal::caPiloto);
        QCOMPARE(manifesto.Arquitetura, TAtualizacaoArquitetura::aaWin64);
        QCOMPARE(manifesto.Sequencia, std::numeric_limits<qint64>::max());
    }

    void FalhaNaoAlteraORegistro()
    {
        TAtualizacaoManifesto manifesto;
        manifesto.Produto = u"anterior"_s;
        QVERIFY_THROWS_EXCEPTION(
            EAtualizacaoManifestoInvalido,
            LerManifestoAtualizacao(TManifestoTeste().Com("situacao", "\"x\"").Json(), manifesto));
        QCOMPARE(manifesto.Produto, u"anterior"_s);
    }
};

} // namespace tst_manifesto_json

int ExecutarTestesManifestoJSON(int argc, char **argv)
{
    using namespace tst_manifesto_json;
    TTesteManifestoJSON teste;
    return QTest::qExec(&teste, argc, argv);
}

#include "tst_manifesto_json.moc"
