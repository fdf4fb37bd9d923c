// A megabyte pasted into the long text of every page and dialog that has one, in the main window at 1366 x
// 768 against the API simulator: a field with a limit keeps what fits and tells the person it was cut
// (through the dialog seam, once), a field without one keeps the whole paste, a read-only one takes nothing.
// Each with a megabyte of one run without a blank and with a megabyte of words. A stored note longer than its
// limit, replaced by keys or a paste or pasted after, on every page with a limited note; and the one table of
// text fields on every text field of every page.
#include "framework/session/sessao.h"
#include "framework/ui/aplicacao.h"
#include "framework/ui/campo.h"
#include "framework/ui/editor_rastreabilidade.h"
#include "framework/ui/form_base_crud.h"
#include "purchasing-stock/compra_divergencia_resolucao_form.h"
#include "purchasing-stock/compra_entrada_acesso_remoto.h"
#include "purchasing-stock/compra_entrada_conferencia_form.h"
#include "purchasing-stock/compra_entrada_item_form.h"
#include "purchasing-stock/documento_estoque_item_form.h"
#include "shell/abas_frame.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "shell/janela_principal_form.h"
#include "tests/shell/janela_simulador_teste.h"
#include "tests/support/campos_texto_teste.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QClipboard>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_textos_longos {

namespace {

// Runs an action on a long text field where a person finds it, and puts the screen back.
using TNoCampo = std::function<void(const std::function<void(TCampoTextoLongo *)> &)>;

// A page or dialog with a long text, and the field's limit: 0 none, -1 read-only.
struct TTelaComTexto
{
    const char *Nome = "";
    TNoCampo NoCampo;
    int Limite = 0;
};

// A line of units of screws whose product controls serial numbers: the serials' field of the line dialogs.
template<class TLinha>
TLinha LinhaComSeries()
{
    TLinha linha;
    linha.IdProduto = 42;
    linha.CodigoInterno = u"SKU-42"_s;
    linha.DescricaoProduto = u"Parafuso sextavado"_s;
    linha.IdProdutoApresentacao = 421;
    linha.DescricaoApresentacao = u"Unidade"_s;
    linha.SiglaUnidadeMedida = u"UN"_s;
    linha.FatorConversao = TNumeroDecimal::DeInteiro(1);
    linha.Rastreabilidade.ControlaNumeroSerie = true;
    return linha;
}

// Runs AExecutar, which opens one dialog through the seam; AAcao runs on its field ACampo, then the dialog
// is cancelled.
void NoDialogo(TDialogosRoteirizados &ADialogos, const std::function<void()> &AExecutar, const char *ACampo,
               const std::function<void(TCampoTextoLongo *)> &AAcao)
{
    bool aberto = false;
    ADialogos.ResponderModal([&](QDialog *ADialogo) {
        if (!AtivarDialogo(ADialogo))
            return int(QDialog::Rejected);
        aberto = true;
        AAcao(Controle<TCampoTextoLongo>(ADialogo, ACampo));
        ADialogo->hide();
        return int(QDialog::Rejected);
    });
    AExecutar();
    QVERIFY2(aberto, "o diálogo não abriu");
}

QString Palavras(qsizetype ATamanho)
{
    QString texto;
    for (int i = 0; texto.size() < ATamanho; ++i)
        texto += u"palavra%1 "_s.arg(i % 10);
    return texto.left(ATamanho);
}

} // namespace

} // namespace tst_textos_longos

Q_DECLARE_METATYPE(tst_textos_longos::TTelaComTexto)

namespace tst_textos_longos {

class TTesteTextosLongos final : public QObject
{
    Q_OBJECT

    TJanelaNoSimulador FPrograma;
    std::unique_ptr<TJanelaPrincipalForm> &FJanela = FPrograma.Janela;
    TDialogosRoteirizados *FDialogos = nullptr;

    // The page of menu key AChave with a record open to type in: a new one (F2), or, where the page only
    // corrects or reads its records, the first of its list (F4 or Enter); a page that is no register (the
    // settings) as it opens.
    void NaPaginaAberta(const QString &AChave, const std::function<void(QWidget *)> &AAcao)
    {
        FJanela->AbrirPaginaDoMenu(AChave);
        QWidget *conteudo = FJanela->Workspace()->ConteudoPagina(AChave);
        QVERIFY2(conteudo, "a página não abriu");
        if (auto *pagina = qobject_cast<TfrmBaseCrud *>(conteudo)) {
            const auto *novo = pagina->findChild<QWidget *>(u"btnNovo"_s);
            if (novo && !novo->isHidden()) {
                TeclaNaPagina(pagina, Qt::Key_F2);
                QCOMPARE(pagina->EstadoCrud(), ecIncluindo);
            } else {
                TeclaNaPagina(pagina, Qt::Key_F5);
                auto *lista = Controle<QTableWidget>(pagina, "grdResultados");
                QVERIFY(lista->rowCount() > 0);
                lista->setFocus(Qt::TabFocusReason);
                lista->setCurrentCell(0, 0);
                QTest::keyClick(lista, Qt::Key_Return);
                if (pagina->PodeAlterar() && !pagina->findChild<QWidget *>(u"btnEditar"_s)->isHidden())
                    TeclaNaPagina(pagina, Qt::Key_F4);
            }
        }
        AAcao(conteudo);
        // Leaving without saving what was pasted.
        FDialogos->ResponderSim();
        FDialogos->ResponderSim();
        FJanela->Workspace()->FecharPagina(AChave);
    }

    TNoCampo NaPagina(const QString &AChave, const char *ACampo)
    {
        return [this, AChave, ACampo](const std::function<void(TCampoTextoLongo *)> &AAcao) {
            NaPaginaAberta(AChave,
                           [&](QWidget *APagina) { AAcao(Controle<TCampoTextoLongo>(APagina, ACampo)); });
        };
    }

    TNoCampo NoAcerto()
    {
        return [this](const std::function<void(TCampoTextoLongo *)> &AAcao) {
            NoDialogo(
                *FDialogos,
                [] {
                    TCompraDivergencia divergencia;
                    divergencia.Id = 3000000011;
                    divergencia.NumeroEntrada = 17;
                    divergencia.TipoDivergencia = u"F"_s;
                    divergencia.DescricaoProduto = u"Açúcar cristal"_s;
                    divergencia.SiglaUnidadeMedida = u"KG"_s;
                    divergencia.CasasDecimaisQuantidade = 3;
                    divergencia.QuantidadeBase = TNumeroDecimal::DeInteiro(10);
                    divergencia.ValorDivergente = TNumeroDecimal::DeInteiro(50);
                    TCompraDivergenciaGravacaoAcerto acerto;
                    TfrmCompraDivergenciaResolucao::Execute(nullptr, divergencia, {}, acerto);
                },
                "memObservacao", AAcao);
        };
    }

    TNoCampo NasSeriesDoItemDeEstoque()
    {
        return [this](const std::function<void(TCampoTextoLongo *)> &AAcao) {
            NoDialogo(
                *FDialogos,
                [] {
                    const TEstoqueInicialAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(),
                                                          SessaoContextoAutenticado());
                    auto item = LinhaComSeries<TDocumentoEstoqueItem>();
                    item.QuantidadeApresentacao = TNumeroDecimal::DeInteiro(3);
                    TEstoqueInicialItemForm::Execute(nullptr, &api, item, false);
                },
                "memSeries", AAcao);
        };
    }

    TNoCampo NasSeriesDaLinhaDaEntrada()
    {
        return [this](const std::function<void(TCampoTextoLongo *)> &AAcao) {
            NoDialogo(
                *FDialogos,
                [] {
                    const TCompraEntradaAcessoRemoto api(SessaoGerenciador()->ClienteHTTP(),
                                                         SessaoContextoAutenticado());
                    auto linha = LinhaComSeries<TCompraEntradaLinha>();
                    linha.ControlaEstoque = true;
                    linha.IdLocalEstoque = 4;
                    linha.Quantidade = TNumeroDecimal::DeInteiro(3);
                    linha.QuantidadeRecebida = linha.Quantidade;
                    const QList<TCompraEntradaOpcaoLocal> locais = {
                        {4, u"DEP"_s, u"Depósito central"_s, true}};
                    TfrmCompraEntradaItem::Execute(nullptr, &api, locais, {}, linha, false);
                },
                "memSeries", AAcao);
        };
    }

    TNoCampo NasSeriesDaConferencia()
    {
        return [this](const std::function<void(TCampoTextoLongo *)> &AAcao) {
            NoDialogo(
                *FDialogos,
                [] {
                    auto item = LinhaComSeries<TCompraEntradaItem>();
                    item.ControlaEstoque = true;
                    item.Sequencia = 1;
                    item.IdLocalEstoque = 4;
                    item.QuantidadeApresentacao = TNumeroDecimal::DeInteiro(3);
                    QList<TRastreabilidadeLote> lotes;
                    QList<TRastreabilidadeSerie> series;
                    TfrmCompraConferenciaRastreio::Execute(nullptr, item, TNumeroDecimal::DeInteiro(3), lotes,
                                                           series);
                },
                "memSeries", AAcao);
        };
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(FPrograma.Abrir()); }

    void cleanupTestCase() { FPrograma.Fechar(); }

    QList<TTelaComTexto> Telas()
    {
        return {
            {"venda", NaPagina(u"vendas-venda"_s, "memObservacao"), 250},
            {"orçamento", NaPagina(u"vendas-orcamentos"_s, "memObservacao"), 250},
            {"pedido de venda", NaPagina(u"vendas-pedidos"_s, "memObservacao"), 250},
            {"carteira de pedidos", NaPagina(u"vendas-pedidos-carteira"_s, "memObservacao"), -1},
            {"ajuste de estoque", NaPagina(u"ajustes-estoque"_s, "memJustificativa"), 250},
            {"estoque inicial", NaPagina(u"estoques-iniciais"_s, "memObservacao"), 250},
            {"pedido de compra", NaPagina(u"compras-pedidos"_s, "memObservacao"), 250},
            {"entrada de mercadorias", NaPagina(u"compras-entradas"_s, "memObservacao"), 250},
            {"correção de lote", NaPagina(u"lotes-produto"_s, "memMotivo"), 250},
            {"produto", NaPagina(u"produtos"_s, "mmoObservacao"), 0},
            {"cliente", NaPagina(u"clientes"_s, "memObservacao"), 0},
            {"fornecedor", NaPagina(u"fornecedores"_s, "memObservacao"), 0},
            {"colaborador", NaPagina(u"colaboradores"_s, "memObservacao"), 0},
            {"acerto com o fornecedor", NoAcerto(), 0},
            {"séries do item de estoque", NasSeriesDoItemDeEstoque(), 0},
            {"séries da linha da entrada", NasSeriesDaLinhaDaEntrada(), 0},
            {"séries da conferência", NasSeriesDaConferencia(), 0},
        };
    }

    void colarUmMegabyte_data()
    {
        QTest::addColumn<TTelaComTexto>("tela");
        QTest::addColumn<QString>("colado");
        const QList<TTelaComTexto> telas = Telas();
        const QList<std::pair<const char *, QString>> textos = {{"sem espaço", QString(524288, QChar(0xE9))},
                                                                {"palavras", Palavras(1048576)}};
        for (const TTelaComTexto &tela : telas)
            for (const auto &[nome, texto] : textos)
                QTest::addRow("%s, %s", tela.Nome, nome) << tela << texto;
    }
    void colarUmMegabyte()
    {
        QFETCH(TTelaComTexto, tela);
        QFETCH(QString, colado);
        TDialogosRoteirizadosInstalados dialogos;
        FDialogos = &*dialogos;
        QString antes;
        QString depois;
        QStringList avisos;
        tela.NoCampo([&](TCampoTextoLongo *ACampo) {
            ACampo->setFocus(Qt::OtherFocusReason);
            ACampo->moveCursor(QTextCursor::End);
            antes = ACampo->Texto();
            QApplication::clipboard()->setText(colado);
            dialogos->Limpar();
            QTest::keyClick(ACampo, Qt::Key_V, Qt::ControlModifier);
            depois = ACampo->Texto();
            for (const TChamadaDialogo &chamada : dialogos->Chamadas())
                avisos.append(chamada.Texto);
        });
        FDialogos = nullptr;
        if (QTest::currentTestFailed())
            return;
        if (tela.Limite < 0) {
            QCOMPARE(depois, antes);
            QCOMPARE(avisos, QStringList());
        } else if (tela.Limite == 0) {
            QCOMPARE(depois.size(), antes.size() + colado.size());
            QCOMPARE(depois, antes + colado);
            QCOMPARE(avisos, QStringList());
        } else {
            QVERIFY(antes.size() < tela.Limite);
            QCOMPARE(depois.size(), tela.Limite);
            QCOMPARE(depois, antes + colado.left(tela.Limite - antes.size()));
            QCOMPARE(avisos, QStringList(u"O texto colado passa do limite de %1 caracteres deste campo e foi "
                                         u"cortado."_s.arg(tela.Limite)));
        }
    }

    // A stored note of 5,000 characters (more than one block of the field) under a limit of 250, as a page
    // shows it: Ctrl+A and Delete then keys, Ctrl+A then a paste, or a paste at its end. What the person put
    // in place of it keeps at most the limit; only the note the person did not replace stays whole, and a
    // paste that was cut says so.
    void notaGuardadaMaiorQueOLimite_data()
    {
        QTest::addColumn<TTelaComTexto>("tela");
        QTest::addColumn<int>("jeito");
        for (const TTelaComTexto &tela : Telas()) {
            if (tela.Limite <= 0)
                continue;
            QTest::addRow("%s, apagada e digitada", tela.Nome) << tela << 0;
            QTest::addRow("%s, colado sobre ela", tela.Nome) << tela << 1;
            QTest::addRow("%s, colado no fim", tela.Nome) << tela << 2;
        }
    }
    void notaGuardadaMaiorQueOLimite()
    {
        QFETCH(TTelaComTexto, tela);
        QFETCH(int, jeito);
        TDialogosRoteirizadosInstalados dialogos;
        FDialogos = &*dialogos;
        const QString guardada = Palavras(5000);
        const QString colado = Palavras(1048576);
        QString depois;
        QStringList avisos;
        tela.NoCampo([&](TCampoTextoLongo *ACampo) {
            ACampo->DefinirTexto(guardada);
            ACampo->setFocus(Qt::OtherFocusReason);
            QApplication::clipboard()->setText(colado);
            dialogos->Limpar();
            if (jeito == 2) {
                QTest::keyClick(ACampo, Qt::Key_End, Qt::ControlModifier);
            } else {
                QTest::keyClick(ACampo, Qt::Key_A, Qt::ControlModifier);
                if (jeito == 0)
                    QTest::keyClick(ACampo, Qt::Key_Delete);
            }
            if (jeito == 0)
                QTest::keyClicks(ACampo, QString(tela.Limite + 10, u'x'));
            else
                QTest::keyClick(ACampo, Qt::Key_V, Qt::ControlModifier);
            depois = ACampo->Texto();
            QCOMPARE(ACampo->Tamanho(), depois.size());
            for (const TChamadaDialogo &chamada : dialogos->Chamadas())
                avisos.append(chamada.Texto);
        });
        FDialogos = nullptr;
        if (QTest::currentTestFailed())
            return;
        const QString aviso =
            u"O texto colado passa do limite de %1 caracteres deste campo e foi cortado."_s.arg(tela.Limite);
        switch (jeito) {
        case 0:
            QCOMPARE(depois, QString(tela.Limite, u'x'));
            QCOMPARE(avisos, QStringList());
            break;
        case 1:
            QCOMPARE(depois, colado.left(tela.Limite));
            QCOMPARE(avisos, QStringList(aviso));
            break;
        default:
            QCOMPARE(depois, guardada);
            QCOMPARE(avisos, QStringList(aviso));
        }
    }

    // Every text field of every page (a new record, or the first one where the page only corrects its
    // records), found by the toolkit's types whatever limits it, runs the one table of
    // tests/support/campos_texto_teste.h: a stored text twice its limit shown whole, Ctrl+Z after clearing it
    // bringing it back whole, typing and a paste held to the limit and the cut paste told.
    void tabelaDeCadaCampoDeTexto_data()
    {
        QTest::addColumn<QString>("chave");
        for (const QString &chave : TJanelaPrincipalCriacaoPaginas::CodigosRegistrados())
            QTest::newRow(qPrintable(chave)) << chave;
    }
    void tabelaDeCadaCampoDeTexto()
    {
        QFETCH(QString, chave);
        TDialogosRoteirizadosInstalados dialogos;
        FDialogos = &*dialogos;
        QStringList falhas;
        int campos = 0;
        NaPaginaAberta(chave, [&](QWidget *APagina) {
            campos = static_cast<int>(CamposDeTexto(APagina).size());
            falhas = FalhasDosCamposDeTexto(APagina, *dialogos);
        });
        FDialogos = nullptr;
        if (QTest::currentTestFailed())
            return;
        for (const QString &falha : std::as_const(falhas))
            qWarning().noquote() << falha;
        QVERIFY2(falhas.isEmpty(), qPrintable(QString::number(falhas.size()) + u" falha(s), acima"_s));
        if (campos == 0)
            QSKIP("página sem campo de texto");
    }
};

QUELVORA_TESTE_MAIN(tst_textos_longos, TTesteTextosLongos)

} // namespace tst_textos_longos

#include "tst_textos_longos.moc"
