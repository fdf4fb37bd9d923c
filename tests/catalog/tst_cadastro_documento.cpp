/*
 * Exercises the generic register page with a document-like record: ids above 32 bits, a list row
 * type distinct from the record type, a situation that rules deletion and a footer action, and
 * rights of the page's own. TPedidoForm implements the data steps over an in-memory map and logs
 * reads, saves and deletes, so the tests can compare what the base class asked for and in what
 * order. The tests open the page through the page registry, press its buttons through their click
 * methods and answer dialogs from a script. A page must be opened and given its stored records
 * before it is searched or saved.
 */
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/form_base_cadastro.h"
#include "framework/ui/painel.h"
#include "shell/janela_principal_criacao_paginas.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"

#include <QApplication>
#include <QTableWidget>
#include <QtTest>

#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace tst_cadastro_documento {

namespace {

// A document register the way the kit is meant for one: 64-bit ids, a list row that is a summary of the
// record, a situation (P pending, F finished) that a footer action and the delete refusal follow.
struct TPedidoLinha
{
    qint64 Id = 0;
    QString Numero;
    QChar Situacao = u'P';
};

// The full record, as opposed to the row: it adds the note being edited and a version that goes up
// by one with each save.
struct TPedido
{
    qint64 Id = 0;
    QString Numero;
    QString Observacao;
    QChar Situacao = u'P';
    qint64 Versao = 0;
};

// The page over an in-memory store; every data step it is asked for is written down.
class TPedidoForm final : public TfrmCadastro<TPedido, TPedidoLinha>
{
public:
    // The HTTP client and the context go unused because the data lives in Guardados, which is why
    // the tests can create the page with null for both.
    TPedidoForm(QWidget *AOwner, THTTP *, std::shared_ptr<ISessaoContextoAutenticado>)
        : TfrmCadastro(AOwner)
    {
        setWindowTitle(Descritor().Titulo);
        TTextosCadastro textos;
        textos.TituloSingular = u"Pedido"_s;
        DefinirTextos(textos);
        using C = TColunaCadastro<TPedidoLinha>;
        DefinirColunas({C::Codigo(u"Código"_s, 120), C::TextoDe(u"Número"_s, 300, &TPedidoLinha::Numero)}, 1);
    }
    // The first text is the key the tests open the page with. The third is the entity that
    // prefixes the page's rights, so FINALIZAR is granted as PEDIDO.FINALIZAR.
    static TDescritorPagina Descritor()
    {
        TDescritorPagina descritor{u"pedidos"_s, u"Pedidos"_s, u"PEDIDO"_s};
        descritor.DireitosAdicionais = {u"FINALIZAR"_s, u"ESTORNAR"_s};
        return descritor;
    }

    // Ordered by id, which fixes the order of the rows listed and lets GravarRegistro take the
    // highest id from the last entry.
    std::map<qint64, TPedido> Guardados;
    // Reads, saves and deletes in the order they came, as "obter 7" or "gravar 7"; listings are
    // counted apart in Listagens.
    QStringList Chamadas;
    int Listagens = 0;
    bool FalharListagem = false;
    TCampoTexto *edtObservacao = nullptr;
    TBotao *btnFinalizar = nullptr;

    // The situation of the record shown changes (another user finished it) while the page stays as it is.
    void ReceberSituacao(QChar ASituacao)
    {
        // Works on a copy and leaves Guardados as it was, so the list row keeps its old situation.
        // A record must be shown, since RegistroAtual is dereferenced.
        TPedido pedido = *RegistroAtual();
        pedido.Situacao = ASituacao;
        MostrarRegistroAtual(pedido);
    }

protected:
    void CriarControles() override
    {
        // The base builds its controls first, because the section and the footer action are added
        // to them.
        TfrmCadastro::CriarControles();
        const TSecaoEdicao secao = CriarSecaoEdicao(u"SecaoPedido"_s, u"Pedido"_s, 84);
        edtObservacao = Nomeado(new TCampoTexto(secao.Conteudo), "edtObservacao");
        // The first function ties the action to the viewing state; the second decides whether it
        // is enabled and tests RegistroAtual before reading it, as no record may be shown. The
        // right is asked for in lower case although the descriptor declares it in capitals, since
        // case is ignored.
        btnFinalizar = AdicionarAcaoRodape(
            "btnFinalizar", u"Finalizar"_s, bsPrincipal,
            [](TEstadoCrud AEstado) { return AEstado == ecVisualizando; }, false,
            [this] {
                return RegistroAtual() && RegistroAtual()->Situacao == u'P' &&
                       DireitoConcedidoPagina(u"finalizar"_s);
            });
    }
    QList<TPedidoLinha> ListarRegistros(bool &ATemProxima) override
    {
        ATemProxima = false;
        // Counted before the possible throw, so a failed listing counts too.
        ++Listagens;
        if (FalharListagem)
            throw Exception(u"A lista não veio."_s);
        QList<TPedidoLinha> linhas;
        for (const auto &[id, pedido] : Guardados)
            linhas.append({id, pedido.Numero, pedido.Situacao});
        return linhas;
    }
    TPedido ObterRegistro(qint64 AId) override
    {
        // Logged before the lookup, so the attempt shows even when at() throws for an id that is
        // not stored.
        Chamadas.append(u"obter "_s + QString::number(AId));
        return Guardados.at(AId);
    }
    TPedido GravarRegistro(bool AInclusao) override
    {
        // A new record starts empty, an edited one from the copy shown, which keeps its number,
        // situation and version.
        TPedido pedido = AInclusao ? TPedido() : *RegistroAtual();
        if (AInclusao) {
            // The next id is the highest one plus one: with just 7 stored it is 8, with the three
            // records of Abrir it is 4294967374. The map must not be empty here, as rbegin() is
            // dereferenced.
            pedido.Id = Guardados.rbegin()->first + 1;
            pedido.Numero = QString::number(pedido.Id);
        }
        pedido.Observacao = edtObservacao->text();
        ++pedido.Versao;
        Chamadas.append(u"gravar "_s + QString::number(pedido.Id));
        Guardados[pedido.Id] = pedido;
        return pedido;
    }
    void ExcluirRegistroRemoto(qint64 AId) override
    {
        Chamadas.append(u"excluir "_s + QString::number(AId));
        Guardados.erase(AId);
    }
    void MostrarRegistro(const TPedido &APedido) override { edtObservacao->setText(APedido.Observacao); }
    QString DescricaoRegistro(const TPedido &APedido) const override { return u"Pedido "_s + APedido.Numero; }
    QString DescricaoLinha(const TPedidoLinha &ALinha) const override { return u"Linha "_s + ALinha.Numero; }
    QString MotivoRecusaExclusao(const TPedido &APedido) const override
    {
        // An empty text means that deletion may go on to the confirmation.
        return APedido.Situacao == u'F' ? u"O pedido finalizado não pode ser excluído."_s : QString();
    }
    QString MotivoRecusaExclusaoLinha(const TPedidoLinha &ALinha) const override
    {
        // Worded differently from the record's refusal, so a test can tell from the dialog which
        // of the two was asked.
        return ALinha.Situacao == u'F' ? u"Abra o pedido finalizado para ver por que não sai."_s : QString();
    }
};

// Above the signed 32-bit limit of 2147483647, so an id narrowed to int anywhere on the way would
// no longer match.
constexpr qint64 GIdLongo = Q_INT64_C(3000000001);

} // namespace

class TTesteCadastroDocumento final : public QObject
{
    Q_OBJECT

    std::unique_ptr<TPedidoForm> FPagina;

    TBotao *Botao(const char *ANome) const
    {
        return FPagina->findChild<TBotao *>(QString::fromLatin1(ANome));
    }
    QTableWidget *Grade() const { return FPagina->findChild<QTableWidget *>(u"grdResultados"_s); }

    // The page as the registry builds it for a user with APermissoes.
    void Abrir(const QStringList &APermissoes, bool AAdministrador)
    {
        // The registry is static and shared, so it is emptied before this page type is registered
        // again.
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
        RegistrarPaginaCrud<TPedidoForm>();
        TJanelaPrincipalPagina pagina;
        QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(u"pedidos"_s, nullptr, nullptr, nullptr,
                                                                  APermissoes, AAdministrador, pagina));
        // The page was created without a parent, so FPagina takes ownership. The cast holds
        // because TPedidoForm is the type registered under this key.
        FPagina.reset(static_cast<TPedidoForm *>(pagina.Formulario));
        // Filled before the search below, which reads it. The third id is 4294967296 + 77, so its
        // low 32 bits alone would read as 77; it is also the one finished record.
        FPagina->Guardados = {{7, {7, u"7"_s, u"obs 7"_s, u'P', 1}},
                              {GIdLongo, {GIdLongo, u"3000000001"_s, u"longe"_s, u'P', 4}},
                              {Q_INT64_C(4294967373), {Q_INT64_C(4294967373), u"X"_s, {}, u'F', 2}}};
        FPagina->resize(1200, 700);
        FPagina->show();
        FPagina->btnPesquisarClick();
        QCOMPARE(Grade()->rowCount(), 3);
    }

    // Finds the row by its position in Registros, which matches the grid's, then confirms through
    // the page that the selection followed.
    void Selecionar(qint64 AId)
    {
        for (int linha = 0; linha < FPagina->Registros().size(); ++linha)
            if (FPagina->Registros().at(linha).Id == AId)
                Grade()->setCurrentCell(linha, 0);
        QCOMPARE(FPagina->RegistroSelecionado()->Id, AId);
    }

private Q_SLOTS:
    // Runs after failed tests too, so the next one starts with neither a page nor a registration.
    void cleanup()
    {
        FPagina.reset();
        TJanelaPrincipalCriacaoPaginas::LimparRegistro();
    }

    // A 64-bit id goes whole from the row to the read, the identification, the save and the delete.
    void idDe64BitsDaLinhaAoRegistro()
    {
        // Installed before the page opens, so a dialog raised at any point is recorded and
        // answered by the script.
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({}, true);
        Selecionar(GIdLongo);
        QCOMPARE(Grade()->item(Grade()->currentRow(), 0)->text(), u"3000000001"_s);
        FPagina->btnEditarClick();
        QCOMPARE(FPagina->EstadoCrud(), ecEditando);
        QCOMPARE(FPagina->IdAtual(), GIdLongo);
        QCOMPARE(FPagina->TextoIdentificacao(), u"Pedido nº 3000000001"_s);
        QCOMPARE(FPagina->edtObservacao->text(), u"longe"_s);
        FPagina->btnSalvarClick();
        // The record was stored with version 4 and the save raised it to 5, so the page holds what
        // GravarRegistro returned and not what it had read.
        QCOMPARE(FPagina->VersaoLida(), 5);
        // The answer is queued first because the question is asked, and answered, inside the
        // click.
        dialogos->ResponderSim();
        FPagina->btnExcluirClick();
        // A single read in the whole sequence: neither the save nor the delete fetches the record
        // again.
        QCOMPARE(FPagina->Chamadas,
                 (QStringList{u"obter 3000000001"_s, u"gravar 3000000001"_s, u"excluir 3000000001"_s}));
        QCOMPARE(dialogos->Chamadas().first().Texto, u"Deseja realmente excluir \"Pedido 3000000001\"?"_s);
        QCOMPARE(FPagina->Guardados.count(GIdLongo), 0u);
        QCOMPARE(FPagina->Guardados.count(7), 1u);
    }

    // A save leaves the list to be read again, as F5 would, when the person goes back to it: the record made
    // with Novo is among the rows, as the current row; a list never searched stays unsearched; a list that
    // cannot be read is a warning, and the record stays saved.
    void gravarAtualizaALista_data()
    {
        // Searched: one listing on opening and one on return, with 3 rows plus the new one. Never
        // searched: no listing at all, and yet one row in the grid. Failing: the second listing is
        // counted but throws, so the 3 earlier rows stay and the exception's text becomes the
        // warning.
        QTest::addColumn<bool>("pesquisada");
        QTest::addColumn<bool>("falha");
        QTest::addColumn<int>("listagens");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QStringList>("avisos");
        QTest::newRow("pesquisada") << true << false << 2 << 4 << QStringList();
        QTest::newRow("nunca pesquisada") << false << false << 0 << 1 << QStringList();
        QTest::newRow("lista que falha") << true << true << 2 << 3 << QStringList{u"A lista não veio."_s};
    }

    void gravarAtualizaALista()
    {
        QFETCH(bool, pesquisada);
        QFETCH(bool, falha);
        QFETCH(int, listagens);
        QFETCH(int, linhas);
        QFETCH(QStringList, avisos);
        TDialogosRoteirizadosInstalados dialogos;
        if (pesquisada) {
            Abrir({}, true);
        } else {
            // Repeats the opening steps without pressing search, which keeps Listagens at 0; the
            // single stored record gives the new one id 8.
            TJanelaPrincipalCriacaoPaginas::LimparRegistro();
            RegistrarPaginaCrud<TPedidoForm>();
            TJanelaPrincipalPagina pagina;
            QVERIFY(TJanelaPrincipalCriacaoPaginas::TentarCriarPagina(u"pedidos"_s, nullptr, nullptr, nullptr,
                                                                      {}, true, pagina));
            FPagina.reset(static_cast<TPedidoForm *>(pagina.Formulario));
            FPagina->Guardados = {{7, {7, u"7"_s, {}, u'P', 1}}};
            FPagina->show();
        }
        // Set after Abrir, so that the first search succeeds and just the one on return fails.
        FPagina->FalharListagem = falha;
        FPagina->btnNovoClick();
        FPagina->edtObservacao->setText(u"nova"_s);
        FPagina->btnSalvarClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        const qint64 nova = FPagina->IdAtual();
        QVERIFY(nova > 0);
        QCOMPARE(FPagina->Guardados.at(nova).Observacao, u"nova"_s);
        // Nothing more is read while the record saved is only shown.
        QCOMPARE(FPagina->Listagens, pesquisada ? 1 : 0);
        // Going back to the list is the step that triggers the second listing.
        FPagina->btnVoltarClick();
        QCOMPARE(FPagina->Listagens, listagens);
        QCOMPARE(Grade()->rowCount(), linhas);
        QStringList textos;
        for (const TChamadaDialogo &chamada : dialogos->Chamadas())
            textos.append(chamada.Texto);
        QCOMPARE(textos, avisos);
        // Checked where the list was really read again, since the new record can be the current
        // row of that fresh list.
        if (pesquisada && !falha)
            QCOMPARE(FPagina->RegistroSelecionado()->Id, nova);
    }

    // Deleting asks the row while the list shows and the record while one is shown: the name, the refusal.
    void exclusaoPerguntaALinhaOuORegistro()
    {
        TDialogosRoteirizadosInstalados dialogos;
        Abrir({}, true);
        Selecionar(Q_INT64_C(4294967373));
        // The selected row is finished, so this click ends in the refusal; no answer is queued
        // because nothing is asked.
        FPagina->btnExcluirClick();
        Selecionar(7);
        dialogos->ResponderNao();
        FPagina->btnExcluirClick();
        // Opens record 7, still the current row after the refused question, and makes the one read
        // logged below.
        FPagina->grdResultadosDblClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        // Changes just the record shown; its row still says P, so a refusal now can come from the
        // record alone.
        FPagina->ReceberSituacao(u'F');
        FPagina->btnExcluirClick();
        const QList<TChamadaDialogo> &chamadas = dialogos->Chamadas();
        QCOMPARE(chamadas.size(), 3);
        QCOMPARE(chamadas.at(0).Texto, u"Abra o pedido finalizado para ver por que não sai."_s);
        QCOMPARE(chamadas.at(1).Texto, u"Deseja realmente excluir \"Linha 7\"?"_s);
        QCOMPARE(chamadas.at(2).Texto, u"O pedido finalizado não pode ser excluído."_s);
        // One read and no delete: the row's refusal and its question were settled without fetching
        // the record.
        QCOMPARE(FPagina->Chamadas, QStringList{u"obter 7"_s});
        QCOMPARE(FPagina->Guardados.size(), 3u);
    }

    // The page's own rights come from its descriptor, joined to its entity; the administrator holds them all
    // and an action the descriptor does not declare is nobody's.
    void direitosDaPagina_data()
    {
        // A right is granted when entity, dot and action match a permission and the descriptor
        // declares the action. PEDIDO.FINALIZAR grants FINALIZAR; ESTORNAR without its entity
        // grants nothing; PEDIDO.LIBERAR is held but not declared, so it is refused.
        QTest::addColumn<QStringList>("permissoes");
        QTest::addColumn<bool>("administrador");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("concedido");
        QTest::newRow("concedido") << QStringList{u"PEDIDO.FINALIZAR"_s} << false << u"FINALIZAR"_s << true;
        QTest::newRow("caixa ignorada")
            << QStringList{u"pedido.finalizar"_s} << false << u"Finalizar"_s << true;
        QTest::newRow("outra ação") << QStringList{u"PEDIDO.FINALIZAR"_s} << false << u"ESTORNAR"_s << false;
        QTest::newRow("outra entidade")
            << QStringList{u"COMPRA.ESTORNAR"_s} << false << u"ESTORNAR"_s << false;
        QTest::newRow("sem a entidade") << QStringList{u"ESTORNAR"_s} << false << u"ESTORNAR"_s << false;
        QTest::newRow("administrador") << QStringList{} << true << u"ESTORNAR"_s << true;
        QTest::newRow("não declarada") << QStringList{u"PEDIDO.LIBERAR"_s} << false << u"LIBERAR"_s << false;
        QTest::newRow("não declarada, administrador") << QStringList{} << true << u"LIBERAR"_s << false;
    }

    void direitosDaPagina()
    {
        QFETCH(QStringList, permissoes);
        QFETCH(bool, administrador);
        QFETCH(QString, acao);
        QFETCH(bool, concedido);
        Abrir(permissoes, administrador);
        QCOMPARE(FPagina->DireitoConcedidoPagina(acao), concedido);
        // The CRUD rights stay as they were.
        QCOMPARE(FPagina->PodeIncluir(), administrador);
    }

    // A footer action follows the record shown, also when its situation changes and the state does not.
    void acaoDoRodapeSegueORegistro_data()
    {
        QTest::addColumn<QStringList>("permissoes");
        QTest::addColumn<bool>("habilitado");
        QTest::newRow("com o direito") << QStringList{u"PEDIDO.FINALIZAR"_s} << true;
        QTest::newRow("sem o direito") << QStringList{u"PEDIDO.ESTORNAR"_s} << false;
    }

    void acaoDoRodapeSegueORegistro()
    {
        QFETCH(QStringList, permissoes);
        QFETCH(bool, habilitado);
        Abrir(permissoes, false);
        // The list is showing, a state the action's first function rejects.
        QVERIFY(FPagina->btnFinalizar->isHidden());
        Selecionar(GIdLongo);
        FPagina->grdResultadosDblClick();
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        // The action shows with or without the right; the right affects whether it is enabled.
        QVERIFY(!FPagina->btnFinalizar->isHidden());
        QCOMPARE(FPagina->btnFinalizar->isEnabled(), habilitado);
        // The state stays ecVisualizando, so the button can change here only if its condition is
        // evaluated again when the record is shown anew. Returning to P below must restore the
        // earlier result.
        FPagina->ReceberSituacao(u'F');
        QCOMPARE(FPagina->EstadoCrud(), ecVisualizando);
        QVERIFY(!FPagina->btnFinalizar->isEnabled());
        FPagina->ReceberSituacao(u'P');
        QCOMPARE(FPagina->btnFinalizar->isEnabled(), habilitado);
    }
};

QUELVORA_TESTE_MAIN(tst_cadastro_documento, TTesteCadastroDocumento)

} // namespace tst_cadastro_documento

#include "tst_cadastro_documento.moc"
