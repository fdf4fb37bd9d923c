// Renders every button style and every field in each of their states into PNG files under
// <test folder>/galeria/, for a person to look at. Asserts only that each file was written.

#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/padrao_visual.h"
#include "tests/support/programa_testes.h"
#include "tests/support/telas_teste.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace tst_galeria_controles {

namespace {

// Draws a five-pointed star in code, so the icon variants need no image file. The ten points
// alternate between outer tips and inner corners, starting at the top tip (10, 1), and all lie
// inside the 20 by 20 image, the same size the buttons set as their icon size.
QIcon IconeEstrela()
{
    QImage imagem(20, 20, QImage::Format_ARGB32_Premultiplied);
    // A QImage created from a size holds undefined pixels, so without this fill the area around
    // the star would be garbage instead of transparent.
    imagem.fill(Qt::transparent);
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(QColor(0x22, 0x5D, 0xBA));
    const QPointF pontas[] = {{10, 1},    {12.5, 7.5}, {19, 7.5}, {14, 11.5}, {16, 18.5},
                              {10, 14.5}, {4, 18.5},   {6, 11.5}, {1, 7.5},   {7.5, 7.5}};
    pintor.drawPolygon(pontas, 10);
    // Painting must end before the image is read below for the pixmap.
    pintor.end();
    return QIcon(QPixmap::fromImage(imagem));
}

} // namespace

// Each picture follows the same path: build a TCena, create the control as a child of its window,
// let Preparar lay it out, show it and bring it to the wanted state, then let Salvar write it. The
// data rows supply the names that select the variant and form the file name. A scene lives for one
// picture only, so focus and settings cannot carry over to the next.
class TTesteGaleriaControles final : public QObject
{
    Q_OBJECT

private:
    // A form with the standard look holding the control, so the outside colour and focus behave as on a
    // screen; the second edit gives focus somewhere to go.
    struct TCena
    {
        TCena()
        {
            // The layout and the edit belong to Janela, which deletes them, and the tested
            // control, when the scene goes out of scope. The edit is not yet in the layout:
            // Preparar adds it after the control, so it sits below.
            Layout = new QVBoxLayout(&Janela);
            Outro = new QLineEdit(&Janela);
        }
        QWidget Janela;
        QVBoxLayout *Layout = nullptr;
        QLineEdit *Outro = nullptr;
    };

    enum TEstado
    {
        teRepouso,
        teFoco,
        teDesabilitado
    };

    // The folder must already exist, because saving a pixmap does not create it. QVERIFY2 returns
    // from this helper only: a failed write is recorded as a test failure, but the caller goes on
    // to its next picture.
    void Salvar(QWidget *AControle, const QString &ANome)
    {
        const QString arquivo = PastaGaleria() + ANome + QStringLiteral(".png");
        QVERIFY2(AControle->grab().save(arquivo), qPrintable(arquivo));
    }

    // Returns false when the window does not become active or the control does not receive the
    // focus in time; callers wrap it in QVERIFY, which then leaves the test function.
    bool Preparar(TCena &ACena, QWidget *AControle, TEstado AEstado)
    {
        ACena.Layout->addWidget(AControle);
        ACena.Layout->addWidget(ACena.Outro);
        AplicarPadraoVisual(&ACena.Janela, true);
        ACena.Janela.resize(360, 220);
        ACena.Janela.show();
        ACena.Janela.activateWindow();
        // A widget only gets keyboard focus in the active window, so the focus step below depends
        // on this wait.
        if (!QTest::qWaitForWindowActive(&ACena.Janela))
            return false;
        if (AEstado == teFoco) {
            // The tab reason makes the focus look like keyboard navigation, which a control may
            // draw differently from a mouse click.
            AControle->setFocus(Qt::TabFocusReason);
            if (!QTest::qWaitFor([&] {
                    // A composite control may pass the focus to an inner editor, so a focused
                    // descendant counts too.
                    return AControle->hasFocus() || AControle->isAncestorOf(QApplication::focusWidget());
                }))
                return false;
        } else {
            // Activating the window may give the control the focus; moving it to the edit keeps
            // the resting and disabled pictures free of it.
            ACena.Outro->setFocus();
        }
        AControle->setEnabled(AEstado != teDesabilitado);
        // Delivers the events still pending from the focus and enabled changes before the picture
        // is taken.
        QCoreApplication::processEvents();
        return true;
    }

    static QString NomeEstado(TEstado AEstado)
    {
        switch (AEstado) {
        case teRepouso:
            return QStringLiteral("repouso");
        case teFoco:
            return QStringLiteral("foco");
        case teDesabilitado:
            return QStringLiteral("desabilitado");
        }
        return QString();
    }

private slots:
    // Creates missing parent folders too and succeeds if the folder is already there. A failure
    // here makes Qt Test skip the test functions.
    void initTestCase() { QVERIFY(QDir().mkpath(PastaGaleria())); }

    void botoes_data()
    {
        QTest::addColumn<int>("estilo");
        QTest::addColumn<QString>("nome");
        // Indexed by the style's enum value, so the names must stay in enum order, starting at 0
        // with no gaps; a style added to the enum needs its name at the same position.
        const char *nomes[] = {"principal",  "secundario", "perigo", "sucesso",
                               "informacao", "aviso",      "apoio",  "discreto"};
        for (int estilo = bsPrincipal; estilo <= bsDiscreto; ++estilo)
            QTest::newRow(nomes[estilo]) << estilo << QString::fromLatin1(nomes[estilo]);
    }

    // Writes 15 pictures for each style: three states times five variants. Style "perigo" with
    // variant "icone" and focus gives botao_perigo_icone_foco.png. The variant "simples" matches
    // no branch and keeps the common setup.
    void botoes()
    {
        QFETCH(int, estilo);
        QFETCH(QString, nome);
        for (const TEstado estado : {teRepouso, teFoco, teDesabilitado}) {
            for (const QString &variante :
                 {QStringLiteral("simples"), QStringLiteral("icone"), QStringLiteral("somente_icone"),
                  QStringLiteral("dividido"), QStringLiteral("nao_plano")}) {
                TCena cena;
                auto *botao = new TBotao(&cena.Janela);
                botao->DefinirEstiloVisual(TBotaoEstilo(estilo));
                botao->setText(QStringLiteral("&Salvar registro"));
                botao->setFixedSize(180, 40);
                if (variante == QStringLiteral("icone") || variante == QStringLiteral("somente_icone")) {
                    botao->setIconSize(QSize(20, 20));
                    botao->setIcon(IconeEstrela());
                }
                // Runs after the common setup and replaces its text and its 180 by 40 size,
                // leaving a square with the icon alone.
                if (variante == QStringLiteral("somente_icone")) {
                    botao->setText(QString());
                    botao->setFixedSize(40, 40);
                }
                if (variante == QStringLiteral("dividido"))
                    botao->DefinirDividido(true);
                if (variante == QStringLiteral("nao_plano"))
                    botao->DefinirPlano(false);
                QVERIFY(Preparar(cena, botao, estado));
                Salvar(botao, QStringLiteral("botao_%1_%2_%3").arg(nome, variante, NomeEstado(estado)));
            }
        }
    }

    void botoesEspeciais()
    {
        {
            TCena cena;
            auto *botao = new TBotao(&cena.Janela);
            botao->setText(QStringLiteral("Confirmar"));
            botao->DefinirCorFundo(CorPaleta(11));
            botao->DefinirCorTexto(CorPaleta(1));
            botao->setFixedSize(180, 40);
            QVERIFY(Preparar(cena, botao, teFoco));
            Salvar(botao, QStringLiteral("botao_corfundo_azul_foco"));
        }
        {
            TCena cena;
            auto *botao = new TBotao(&cena.Janela);
            botao->setText(QStringLiteral("Pílula"));
            botao->DefinirEstiloVisual(bsSucesso);
            // A radius of 40 on a button 40 high is twice the 20 that already makes a half circle,
            // so this shows how the button handles a radius beyond its size.
            botao->DefinirRaio(40);
            botao->setFixedSize(180, 40);
            QVERIFY(Preparar(cena, botao, teRepouso));
            Salvar(botao, QStringLiteral("botao_pilula"));
        }
        {
            TCena cena;
            auto *botao = new TBotao(&cena.Janela);
            botao->setText(QStringLiteral("Cantos retos"));
            botao->DefinirEstiloVisual(bsPrincipal);
            botao->DefinirArredondado(false);
            botao->setFixedSize(180, 40);
            QVERIFY(Preparar(cena, botao, teRepouso));
            Salvar(botao, QStringLiteral("botao_cantos_retos"));
        }
        for (const auto &[alinhamento, nome] :
             {std::pair{Qt::AlignRight, "direita"}, std::pair{Qt::AlignTop, "topo"}}) {
            TCena cena;
            auto *botao = new TBotao(&cena.Janela);
            botao->setText(QStringLiteral("Imagem"));
            botao->setIconSize(QSize(20, 20));
            botao->setIcon(IconeEstrela());
            botao->DefinirAlinhamentoImagem(alinhamento);
            botao->DefinirAlinhamento(Qt::AlignLeft);
            // Taller than the other buttons' 40, leaving room for the 20 pixel image above the
            // text in the "topo" case.
            botao->setFixedSize(180, 60);
            QVERIFY(Preparar(cena, botao, teRepouso));
            Salvar(botao, QStringLiteral("botao_imagem_%1").arg(QString::fromLatin1(nome)));
        }
    }

    // The name is the only key: campos picks the control and its setup by it, and it goes into the
    // file name. A new row needs its own branch there, since an unmatched name ends up as the
    // check list.
    void campos_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("texto") << QStringLiteral("texto");
        QTest::newRow("lista") << QStringLiteral("lista");
        QTest::newRow("lista_editavel") << QStringLiteral("lista_editavel");
        QTest::newRow("data") << QStringLiteral("data");
        QTest::newRow("texto_longo") << QStringLiteral("texto_longo");
        QTest::newRow("marcacao") << QStringLiteral("marcacao");
        QTest::newRow("marcacao_marcada") << QStringLiteral("marcacao_marcada");
        QTest::newRow("lista_marcacao") << QStringLiteral("lista_marcacao");
    }

    void campos()
    {
        QFETCH(QString, nome);
        // Called once per state, because the control made for the previous state was deleted with
        // its scene.
        const std::function<QWidget *(QWidget *)> criar = [&](QWidget *APai) -> QWidget * {
            if (nome == QStringLiteral("texto")) {
                auto *campo = new TCampoTexto(APai);
                campo->setText(QStringLiteral("Texto digitado"));
                return campo;
            }
            // The prefix takes in "lista" and "lista_editavel"; "lista_marcacao" shares it but is
            // another control, so it is excluded and reaches the end of the function.
            if (nome.startsWith(QStringLiteral("lista")) && nome != QStringLiteral("lista_marcacao")) {
                auto *campo = new TCampoLista(APai);
                campo->addItems({QStringLiteral("Cartão de crédito"), QStringLiteral("Dinheiro")});
                campo->setEditable(nome == QStringLiteral("lista_editavel"));
                return campo;
            }
            if (nome == QStringLiteral("data")) {
                auto *campo = new TCampoData(APai);
                campo->setDate(QDate(2024, 3, 15));
                return campo;
            }
            if (nome == QStringLiteral("texto_longo")) {
                auto *campo = new TCampoTextoLongo(APai);
                QStringList linhas;
                // Thirty lines are far more than the field can show at this window size, so the
                // picture includes overflowing text.
                for (int i = 1; i <= 30; ++i)
                    linhas << QStringLiteral("Observação número %1 do pedido").arg(i);
                campo->DefinirTexto(linhas.join(QLatin1Char('\n')));
                campo->setMinimumHeight(110);
                return campo;
            }
            if (nome.startsWith(QStringLiteral("marcacao"))) {
                auto *campo = new TCampoMarcacao(QStringLiteral("&Ativo para venda"), APai);
                campo->setChecked(nome == QStringLiteral("marcacao_marcada"));
                return campo;
            }
            auto *campo = new TCampoListaMarcacao(APai);
            campo->addItems({QStringLiteral("Consultar"), QStringLiteral("Criar"), QStringLiteral("Alterar"),
                             QStringLiteral("Excluir")});
            // One picture shows four kinds of item: 0 plain, 1 checked, 2 current and 3 disabled.
            // Only the enabled flag is cleared on item 3, its other flags stay.
            campo->item(1)->setCheckState(Qt::Checked);
            campo->item(3)->setFlags(campo->item(3)->flags() & ~Qt::ItemIsEnabled);
            campo->setCurrentRow(2);
            campo->setMinimumHeight(130);
            return campo;
        };
        for (const TEstado estado : {teRepouso, teFoco, teDesabilitado}) {
            TCena cena;
            QWidget *campo = criar(&cena.Janela);
            QVERIFY(Preparar(cena, campo, estado));
            Salvar(campo, QStringLiteral("campo_%1_%2").arg(nome, NomeEstado(estado)));
        }
    }
};

QUELVORA_TESTE_MAIN(tst_galeria_controles, TTesteGaleriaControles)

} // namespace tst_galeria_controles

#include "tst_galeria_controles.moc"
