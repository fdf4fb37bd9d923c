#include "framework/base/excecoes.h"
#include "framework/domain/instante_utc.h"
#include "framework/json/json.h"
#include "tests/support/ambiente_salvo.h"
#include "tests/support/excecao_teste.h"
#include "tests/support/programa_testes.h"

#include <QTimeZone>
#include <QtTest>

#include <time.h>

using namespace Qt::StringLiterals;

namespace tst_instante_utc {

namespace {

QDateTime Utc(int AAno, int AMes, int ADia, int AHora, int AMinuto, int ASegundo = 0, int AMs = 0)
{
    return QDateTime(QDate(AAno, AMes, ADia), QTime(AHora, AMinuto, ASegundo, AMs), QTimeZone::utc());
}

// The texts the API may send in an "_em_utc" member; an invalid Esperado: the reader refuses the text.
struct TCasoLeitura
{
    const char *Nome;
    QString Texto;
    QDateTime Esperado;
};

const QList<TCasoLeitura> &CasosLeitura()
{
    static const QList<TCasoLeitura> casos = {
        {"Z", u"2026-03-01T12:30:00Z"_s, Utc(2026, 3, 1, 12, 30)},
        {"sem fuso já é UTC", u"2026-03-01T12:30:00"_s, Utc(2026, 3, 1, 12, 30)},
        {"milissegundos", u"2026-03-01T12:30:00.250Z"_s, Utc(2026, 3, 1, 12, 30, 0, 250)},
        {"décimo de segundo", u"2026-12-12T18:30:00.5Z"_s, Utc(2026, 12, 12, 18, 30, 0, 500)},
        {"deslocamento negativo", u"2026-03-01T09:30:00-03:00"_s, Utc(2026, 3, 1, 12, 30)},
        {"deslocamento que muda o dia", u"2026-03-01T02:00:00+05:30"_s, Utc(2026, 2, 28, 20, 30)},
        {"deslocamento zero", u"2026-03-01T12:30:00+00:00"_s, Utc(2026, 3, 1, 12, 30)},
        {"vazio", QString(), QDateTime()},
        {"data brasileira", u"01/03/2026 12:30"_s, QDateTime()},
        {"dia inexistente", u"2026-02-30T12:00:00Z"_s, QDateTime()},
        {"hora 25", u"2026-03-01T25:00:00Z"_s, QDateTime()},
        {"só a data e lixo", u"2026-03-01Tmeio-dia"_s, QDateTime()},
        {"palavra", u"ontem"_s, QDateTime()},
    };
    return casos;
}

// An instant as the operator reads it, under a pinned time zone (POSIX TZ texts, no zone database needed).
struct TCasoLocal
{
    const char *Nome;
    QByteArray Fuso;
    QDateTime Instante;
    QString Esperado;
};

const QList<TCasoLocal> &CasosLocal()
{
    static const QList<TCasoLocal> casos = {
        {"UTC", "UTC0", Utc(2026, 3, 1, 2, 15), u"01/03/2026 02:15"_s},
        {"três horas a oeste volta um dia", "<-03>3", Utc(2026, 3, 1, 2, 15), u"28/02/2026 23:15"_s},
        {"cinco e meia a leste", "<+0530>-5:30", Utc(2026, 3, 1, 2, 15), u"01/03/2026 07:45"_s},
        {"segundos não aparecem", "<-03>3", Utc(2026, 12, 31, 23, 59, 59, 999), u"31/12/2026 20:59"_s},
        {"inválido fica vazio", "<-03>3", QDateTime(), QString()},
    };
    return casos;
}

// A date and a time of day entered in a zone, the instant it names in UTC, and back.
struct TCasoHoraLocal
{
    const char *Nome;
    QByteArray Fuso; // an IANA id, or empty for three hours west of UTC without summer time
    QDate Data;
    QTime Hora;
    QDateTime Esperado;
};

const QList<TCasoHoraLocal> &CasosHoraLocal()
{
    static const QList<TCasoHoraLocal> casos = {
        {"UTC-3", {}, QDate(2026, 12, 10), QTime(8, 30), Utc(2026, 12, 10, 11, 30)},
        {"São Paulo sem horário de verão", "America/Sao_Paulo", QDate(2026, 12, 10), QTime(8, 30),
         Utc(2026, 12, 10, 11, 30)},
        {"São Paulo no horário de verão de 2018", "America/Sao_Paulo", QDate(2018, 12, 10), QTime(8, 30),
         Utc(2018, 12, 10, 10, 30)},
        {"Lisboa no inverno", "Europe/Lisbon", QDate(2026, 1, 15), QTime(10, 0), Utc(2026, 1, 15, 10, 0)},
        {"Lisboa no verão", "Europe/Lisbon", QDate(2026, 7, 15), QTime(10, 0), Utc(2026, 7, 15, 9, 0)},
        {"Lisboa na véspera da mudança", "Europe/Lisbon", QDate(2026, 3, 28), QTime(23, 59),
         Utc(2026, 3, 28, 23, 59)},
        {"Lisboa logo depois da mudança", "Europe/Lisbon", QDate(2026, 3, 29), QTime(3, 0),
         Utc(2026, 3, 29, 2, 0)},
        {"segundos e milissegundos ficam", "Europe/Lisbon", QDate(2026, 7, 15), QTime(10, 0, 5, 250),
         Utc(2026, 7, 15, 9, 0, 5, 250)},
    };
    return casos;
}

QTimeZone Fuso(const QByteArray &AFuso)
{
    return AFuso.isEmpty() ? QTimeZone(-3 * 3600) : QTimeZone(AFuso);
}

// The machine's time zone set for the scope and put back afterwards.
class TFusoFixado final
{
public:
    explicit TFusoFixado(const QByteArray &AFuso)
        : FVariavel("TZ", AFuso)
    {
        tzset();
    }
    ~TFusoFixado() { tzset(); }
    TFusoFixado(const TFusoFixado &) = delete;
    TFusoFixado &operator=(const TFusoFixado &) = delete;

private:
    TVariavelAmbiente FVariavel;
};

} // namespace

class TTesteInstanteUtc final : public QObject
{
    Q_OBJECT

private slots:
    void leitura_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosLeitura().size(); ++i)
            QTest::newRow(CasosLeitura().at(i).Nome) << i;
    }

    // The text alone and as a JSON member; a refused text names the member, and what is read goes back
    // out as the API writes it.
    void leitura()
    {
        QFETCH(int, caso);
        const TCasoLeitura &linha = CasosLeitura().at(caso);
        const QDateTime lido = LerInstanteUtc(linha.Texto);
        QCOMPARE(lido, linha.Esperado);
        TJSONValor objeto = TJSONValor::Objeto();
        objeto.AdicionarMembro(u"criado_em_utc"_s, TJSONValor::Texto(linha.Texto));
        if (!linha.Esperado.isValid()) {
            QVERIFY(!lido.isValid());
            QCOMPARE(
                MensagemDaFalha<EJSONParseException>([&] { LerInstanteUtcJSON(objeto, u"criado_em_utc"_s); }),
                u"O membro \"criado_em_utc\" não contém uma data e hora válida."_s);
            return;
        }
        QCOMPARE(lido.timeSpec(), Qt::UTC);
        const QDateTime doMembro = LerInstanteUtcJSON(objeto, u"criado_em_utc"_s);
        QCOMPARE(doMembro, linha.Esperado);
        QCOMPARE(doMembro.timeSpec(), Qt::UTC);
        QCOMPARE(LerInstanteUtc(TextoInstanteUtc(lido)), lido);
    }

    // A member that is not text is the JSON reader's own error; null reads as blank text, which is no
    // instant.
    void membroQueNaoETexto()
    {
        const TJSONValor objeto = LerJSON(R"({"numero_em_utc":1,"nulo_em_utc":null})");
        QVERIFY(MensagemDaFalha<EJSONParseException>([&] {
                    LerInstanteUtcJSON(objeto, u"numero_em_utc"_s);
                }).contains(u"numero_em_utc"_s));
        QVERIFY(MensagemDaFalha<EJSONParseException>([&] {
                    LerInstanteUtcJSON(objeto, u"ausente_em_utc"_s);
                }).contains(u"ausente_em_utc"_s));
        QCOMPARE(MensagemDaFalha<EJSONParseException>([&] { LerInstanteUtcJSON(objeto, u"nulo_em_utc"_s); }),
                 u"O membro \"nulo_em_utc\" não contém uma data e hora válida."_s);
    }

    // An optional instant: missing and null are none; anything else is read as a required one.
    void instanteOpcional()
    {
        const TJSONValor objeto =
            LerJSON(R"({"nulo_em_utc":null,"lido_em_utc":"2026-01-05T12:00:00Z","ruim_em_utc":"ontem"})");
        QVERIFY(!LerInstanteUtcOpcionalJSON(objeto, u"ausente_em_utc"_s).isValid());
        QVERIFY(!LerInstanteUtcOpcionalJSON(objeto, u"nulo_em_utc"_s).isValid());
        QCOMPARE(LerInstanteUtcOpcionalJSON(objeto, u"lido_em_utc"_s), Utc(2026, 1, 5, 12, 0));
        QCOMPARE(MensagemDaFalha<EJSONParseException>(
                     [&] { LerInstanteUtcOpcionalJSON(objeto, u"ruim_em_utc"_s); }),
                 u"O membro \"ruim_em_utc\" não contém uma data e hora válida."_s);
    }

    // Calendar dates: only ten characters naming a real day; the separators are not looked at.
    void dataApi_data()
    {
        QTest::addColumn<QByteArray>("membro");
        QTest::addColumn<QDate>("esperada");
        QTest::newRow("dia válido") << QByteArray(R"("2025-01-31")") << QDate(2025, 1, 31);
        QTest::newRow("separadores quaisquer") << QByteArray(R"("2025/01x31")") << QDate(2025, 1, 31);
        QTest::newRow("29 de fevereiro bissexto") << QByteArray(R"("2024-02-29")") << QDate(2024, 2, 29);
        QTest::newRow("30 de fevereiro") << QByteArray(R"("2025-02-30")") << QDate();
        QTest::newRow("mês 13") << QByteArray(R"("2025-13-01")") << QDate();
        QTest::newRow("ano zero") << QByteArray(R"("0000-01-01")") << QDate();
        QTest::newRow("com hora") << QByteArray(R"("2025-01-31T00:00:00Z")") << QDate();
        QTest::newRow("curta") << QByteArray(R"("2025-1-31")") << QDate();
        QTest::newRow("sinal no dia") << QByteArray(R"("2025-01-+1")") << QDate();
        QTest::newRow("nula") << QByteArray("null") << QDate();
        QTest::newRow("número") << QByteArray("20250131") << QDate();
    }

    void dataApi()
    {
        QFETCH(QByteArray, membro);
        QFETCH(QDate, esperada);
        const TJSONValor objeto = LerJSON(QByteArray(R"({"data_validade":)") + membro + '}');
        QCOMPARE(LerDataApiJSON(objeto, u"data_validade"_s), esperada);
        QVERIFY(!LerDataApiJSON(objeto, u"ausente"_s).isValid());
        QCOMPARE(TextoDataApi(esperada), esperada.isValid() ? esperada.toString(u"yyyy-MM-dd"_s) : QString());
    }

    void escrita_data()
    {
        QTest::addColumn<QDateTime>("instante");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("textoSempreMilissegundos");
        QTest::newRow("segundos inteiros")
            << Utc(2026, 1, 5, 12, 0) << u"2026-01-05T12:00:00Z"_s << u"2026-01-05T12:00:00.000Z"_s;
        QTest::newRow("milissegundos")
            << Utc(2026, 1, 5, 12, 0, 1, 7) << u"2026-01-05T12:00:01.007Z"_s << u"2026-01-05T12:00:01.007Z"_s;
        QTest::newRow("de outro fuso vai em UTC")
            << QDateTime(QDate(2026, 1, 5), QTime(9, 0), QTimeZone(-3 * 3600)) << u"2026-01-05T12:00:00Z"_s
            << u"2026-01-05T12:00:00.000Z"_s;
        QTest::newRow("ano de três algarismos")
            << Utc(999, 3, 1, 0, 0) << u"0999-03-01T00:00:00Z"_s << u"0999-03-01T00:00:00.000Z"_s;
        QTest::newRow("inválido") << QDateTime() << QString() << QString();
    }

    void escrita()
    {
        QFETCH(QDateTime, instante);
        QFETCH(QString, texto);
        QFETCH(QString, textoSempreMilissegundos);
        QCOMPARE(TextoInstanteUtc(instante), texto);
        QCOMPARE(TextoInstanteUtc(instante, TMilissegundosInstante::Sempre), textoSempreMilissegundos);
    }

    void dataHoraLocal_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosLocal().size(); ++i)
            QTest::newRow(CasosLocal().at(i).Nome) << i;
    }

    void dataHoraLocal()
    {
        QFETCH(int, caso);
        const TCasoLocal &linha = CasosLocal().at(caso);
        const TFusoFixado fuso(linha.Fuso);
        QCOMPARE(FormatarDataHoraLocal(linha.Instante), linha.Esperado);
    }

    void horaLocal_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < CasosHoraLocal().size(); ++i)
            QTest::newRow(CasosHoraLocal().at(i).Nome) << i;
    }

    // Each instant moves by the offset in force at that instant, whatever the offset is today, and the
    // instant read back in the same zone shows the date and time that were entered.
    void horaLocal()
    {
        QFETCH(int, caso);
        const TCasoHoraLocal &linha = CasosHoraLocal().at(caso);
        const QTimeZone fuso = Fuso(linha.Fuso);
        QVERIFY(fuso.isValid());
        const QDateTime utc = InstanteUtcDeHoraLocal(linha.Data, linha.Hora, fuso);
        QCOMPARE(utc, linha.Esperado);
        QCOMPARE(utc.timeSpec(), Qt::UTC);
        const QDateTime local = HoraLocalDeInstante(utc, fuso);
        QCOMPARE(local.date(), linha.Data);
        QCOMPARE(local.time(), linha.Hora);
        QCOMPARE(HoraLocalDeInstante(LerInstanteUtc(utc.toString(Qt::ISODateWithMs)), fuso), local);
    }

    // The date and time as they travel: 08:30 on 10/12/2026 at UTC-3 is 11:30 in UTC.
    void horaLocalNoTextoDaApi()
    {
        const QDateTime utc = InstanteUtcDeHoraLocal(QDate(2026, 12, 10), QTime(8, 30), QTimeZone(-3 * 3600));
        QCOMPARE(utc.toString(Qt::ISODateWithMs), u"2026-12-10T11:30:00.000Z"_s);
        QCOMPARE(TextoInstanteUtc(utc), u"2026-12-10T11:30:00Z"_s);
    }

    // An hour the clocks skip when summer time starts is moved forward by the jump; an hour they repeat
    // when it ends is taken in standard time, the second of the two.
    void horaLocalNaMudancaDeHora()
    {
        const QTimeZone lisboa("Europe/Lisbon");
        QCOMPARE(InstanteUtcDeHoraLocal(QDate(2026, 3, 29), QTime(1, 30), lisboa), Utc(2026, 3, 29, 1, 30));
        QCOMPARE(InstanteUtcDeHoraLocal(QDate(2026, 10, 25), QTime(1, 30), lisboa), Utc(2026, 10, 25, 1, 30));
    }

    // Without a zone the machine's own is used, as the operator's screen shows it.
    void horaLocalDaMaquina()
    {
        const TFusoFixado fuso("<-03>3");
        QCOMPARE(InstanteUtcDeHoraLocal(QDate(2026, 12, 10), QTime(8, 30)), Utc(2026, 12, 10, 11, 30));
        QCOMPARE(HoraLocalDeInstante(Utc(2026, 12, 10, 11, 30)).time(), QTime(8, 30));
    }

    void horaLocalInvalida()
    {
        QVERIFY(!InstanteUtcDeHoraLocal(QDate(), QTime(8, 30)).isValid());
        QVERIFY(!InstanteUtcDeHoraLocal(QDate(2026, 12, 10), QTime()).isValid());
        QVERIFY(!HoraLocalDeInstante(QDateTime()).isValid());
    }
};

QUELVORA_TESTE_GUILESS_MAIN(tst_instante_utc, TTesteInstanteUtc)

} // namespace tst_instante_utc

#include "tst_instante_utc.moc"
