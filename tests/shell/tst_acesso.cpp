/*
 * Drives the access dialogs (the shared frame, the screen lock and re-authentication, the password
 * change, the company and unit choice) as a user would, and checks what they show, what they send
 * and what state they leave. Tests of the modal entry points queue a script first, then call the
 * static function, which runs the script against the open dialog; the recorded HTTP requests and
 * the session are examined afterwards. Other tests build a form directly and inspect it without a
 * modal loop. The scripted server supplies the refusals, so a dialog can be seen failing, staying
 * usable and, in some tests, succeeding on a second try.
 */
#include "framework/base/excecoes.h"
#include "framework/ui/campo.h"
#include "framework/ui/padrao_visual.h"
#include "shell/alterar_senha_form.h"
#include "shell/bloqueio_tela_form.h"
#include "shell/form_base_acesso.h"
#include "shell/selecao_empresa_unidade_form.h"
#include "tests/support/controles_teste.h"
#include "tests/support/dialogos_roteirizados.h"
#include "tests/support/programa_testes.h"
#include "tests/support/sessao_teste.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStyle>
#include <QSvgRenderer>
#include <QtTest>

#include <functional>

namespace tst_acesso {

namespace {

// What a dialog must look like after a refused or failed step: still open, usable, the hourglass down.
void VerificarUtilizavel(QDialog *ADialogo, const QList<const char *> &AControles)
{
    // A failing QVERIFY returns from the function it stands in, here this helper, while the
    // calling script carries on. A failure is still recorded against the running test, so later
    // messages from the same test may be mere consequences of the first one.
    QVERIFY(ADialogo->isVisible());
    for (const char *nome : AControles)
        QVERIFY2(Controle<QWidget>(ADialogo, nome)->isEnabled(), nome);
    // overrideCursor() is null just when the application's cursor stack is empty, so a wait cursor
    // that was set and not restored on the error path is caught here.
    QVERIFY(QApplication::overrideCursor() == nullptr);
}

// Builds an error answer with the code and message in a JSON body and a request id in a header.
// The texts are pasted in without escaping, so they must hold no quotes or backslashes. An empty
// code still yields the field, as "codigo":"". The id is sent in upper case while
// MensagemComSuporte expects it in lower case, so the tests also pin that conversion.
TRespostaRoteirizada ErroAPI(int AStatus, const QByteArray &ACodigo, const QByteArray &AMensagem)
{
    return TRespostaRoteirizada::Json(AStatus,
                                      "{\"codigo\":\"" + ACodigo + "\",\"mensagem\":\"" + AMensagem + "\"}")
        .ComCabecalho("X-Quelvora-Id-Requisicao", "0B7F3C4E-8A21-4D5E-9F10-2C3B4A5D6E7F");
}

// The status line shows its whole message, every line of it: its height holds the wrapped text, it lies
// inside the card and inside the dialog, and no control of the card covers it.
void VerificarStatusInteiro(QDialog *ADialogo)
{
    // The lookups assume the status line is a direct child of the card: its geometry is compared
    // with the card's own rectangle below, which makes sense in the same coordinate system alone.
    auto *status = Controle<QLabel>(ADialogo, "lblStatus");
    auto *cartao = Controle<QWidget>(ADialogo, "pnlConteudo");
    // The relayout after a new message may need the event loop, so this polls instead of checking
    // once. heightForWidth gives the height the wrapped text needs at the current width; a label
    // lower than that would cut off lines.
    QTRY_VERIFY2(status->height() >= status->heightForWidth(status->width()),
                 qPrintable(QStringLiteral("%1 px for %2 px of text")
                                .arg(status->height())
                                .arg(status->heightForWidth(status->width()))));
    QVERIFY(cartao->rect().contains(status->geometry()));
    // geometry() is relative to the card, so the position is mapped to the dialog's coordinates
    // before it can be compared with the dialog's rectangle. A card that outgrew the window would
    // pass the check above and fail this one.
    const QRect noDialogo(status->mapTo(ADialogo, QPoint(0, 0)), status->size());
    QVERIFY(ADialogo->rect().contains(noDialogo));
    // Direct children share the card's coordinate system with the status line, which lets their
    // geometries be intersected as they are. Deeper descendants have coordinates of their own
    // parents and would give meaningless results.
    for (QWidget *controle : cartao->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The status line would intersect itself, and a hidden control covers nothing, so both are
        // skipped.
        if (controle != status && controle->isVisible())
            QVERIFY2(
                !controle->geometry().intersects(status->geometry()),
                qPrintable(
                    QStringLiteral("%1 %2 %3 over the status line %4")
                        .arg(QString::fromLatin1(controle->metaObject()->className()), controle->objectName())
                        .arg(QDebug::toString(controle->geometry()), QDebug::toString(status->geometry()))));
    }
}

// Gives the text the status line must show for an answer made by ErroAPI: the server's message, a
// line break and the support code. The break guarantees two lines at least, which is what makes
// these messages a test of the growing status line too.
QString MensagemComSuporte(const QString &AMensagem)
{
    return AMensagem + QStringLiteral("\r\nCódigo de suporte: 0b7f3c4e-8a21-4d5e-9f10-2c3b4a5d6e7f");
}

// A dialog on the frame with one field placed off the ruler's columns, to watch the frame lay it out.
class TDialogoAcessoTeste final : public TfrmFormBaseAcesso
{
public:
    using TfrmFormBaseAcesso::btnCancelar;
    using TfrmFormBaseAcesso::btnConfirmar;
    using TfrmFormBaseAcesso::lblStatus;
    using TfrmFormBaseAcesso::pnlCabecalho;
    using TfrmFormBaseAcesso::pnlConteudo;
    using TfrmFormBaseAcesso::TfrmFormBaseAcesso;

    // Both pointers stay null until CriarControles has run. The fields are children of
    // pnlConteudo, so Qt deletes them with it and the test must not.
    TCampoTexto *Campo = nullptr;
    TCampoTexto *Outro = nullptr;

protected:
    void CriarControles() override
    {
        // The base goes first because the fields below are created as children of pnlConteudo and
        // placed on it.
        TfrmFormBaseAcesso::CriarControles();
        Campo = new TCampoTexto(pnlConteudo);
        // Position 30 and width 200 are off the grid on purpose. molduraMontadaEAjustada expects
        // the frame to turn them into 24 and 220: the usable 464 pixels split into 220 + 24 + 220,
        // so a half-width field is 220 wide.
        PosicionarNoConteudo(Campo, 30, 20, 200, 40);
        Outro = new TCampoTexto(pnlConteudo);
        // This one already fits the grid, from the left margin over the full 464, and must come
        // out unchanged. It serves as the control for the field above.
        PosicionarNoConteudo(Outro, 24, 70, 464, 40);
        // The status line needs 25 pixels plus 16 below it, which leaves 150 - 41 = 109 for
        // fields. The second field ends at 70 + 40 = 110, hence the one-row overlap mentioned in
        // the frame test.
        DefinirAlturaConteudo(150);
    }
};

// Builds a unit option. The type defaults to a null string, which the selection form must leave
// out of the item text together with its parentheses.
TSelecaoEmpresaUnidadeOpcaoUnidade Unidade(int AId, const QString &ACodigo, const QString &ANome,
                                           const QString &ATipo = QString())
{
    TSelecaoEmpresaUnidadeOpcaoUnidade unidade;
    unidade.Id = AId;
    unidade.Codigo = ACodigo;
    unidade.Nome = ANome;
    unidade.NomeTipo = ATipo;
    return unidade;
}

// Builds a company option with names derived from its id, so that Empresa(2, ...) shows as
// "Empresa 2" unless a test passes names of its own.
TSelecaoEmpresaUnidadeOpcaoEmpresa Empresa(int AId, bool APadrao,
                                           const QList<TSelecaoEmpresaUnidadeOpcaoUnidade> &AUnidades,
                                           const QString &ANomeExibicao = QString(),
                                           const QString &ARazaoSocial = QString())
{
    TSelecaoEmpresaUnidadeOpcaoEmpresa empresa;
    empresa.Id = AId;
    empresa.EmpresaPadrao = APadrao;
    empresa.Units = AUnidades;
    // The test is isNull, not isEmpty: an omitted argument gets the default name, but an empty,
    // non-null string passes through untouched. selecaoTextosDosItens depends on that to hand the
    // form a company whose display name is really empty.
    empresa.NomeExibicao = ANomeExibicao.isNull() ? QStringLiteral("Empresa %1").arg(AId) : ANomeExibicao;
    empresa.RazaoSocial = ARazaoSocial.isNull() ? QStringLiteral("Empresa %1 LTDA").arg(AId) : ARazaoSocial;
    return empresa;
}

// Collects the item texts in list order, so that a single comparison covers their number, order
// and wording.
QStringList Itens(const QComboBox *ALista)
{
    QStringList itens;
    for (int i = 0; i < ALista->count(); ++i)
        itens.append(ALista->itemText(i));
    return itens;
}

} // namespace

} // namespace tst_acesso

// QTest::addColumn and QFETCH in the preselection test carry this struct inside a QVariant, which
// needs the type declared to Qt's meta-type system. The macro specialises a Qt template, so it has
// to stand at global scope, between the two namespace blocks.
Q_DECLARE_METATYPE(TSelecaoEmpresaUnidadeOpcoes)

namespace tst_acesso {

// Qt Test runs the private slots in the order of their declaration and pairs a slot with the one
// of the same name ending in _data, calling the test once per row. The session, server and dialog
// scripts are local to the slot that uses them, so nothing has to be reset between tests. Since
// Q_OBJECT is used in a .cpp, the generated .moc must be included at the end.
class TTesteAcesso final : public QObject
{
    Q_OBJECT

private slots:
    // The frame
    void molduraMontadaEAjustada();
    void teclasDaMoldura_data();
    void teclasDaMoldura();
    void larguraDosBotoesAoMostrar();

    // Screen lock
    void bloqueioSoSaiPorDesbloqueioOuEncerramento();
    void bloqueioDesbloqueiaPeloCaminhoDoModo_data();
    void bloqueioDesbloqueiaPeloCaminhoDoModo();
    void bloqueioSenhaVaziaRecusadaEBrancosEnviados();
    void bloqueioFalhaMantemDialogoAberto_data();
    void bloqueioFalhaMantemDialogoAberto();

    // Password change
    void senhaVerificacoesEmOrdem_data();
    void senhaVerificacoesEmOrdem();
    void senhaAlteradaNosDoisModos_data();
    void senhaAlteradaNosDoisModos();
    void senhaErroDoServidorEscolheOCampo_data();
    void senhaErroDoServidorEscolheOCampo();
    void senhaCancelarNaoEnviaNada();

    // Company and unit
    void selecaoUmaEmpresaUmaUnidadeSemDialogo();
    void selecaoUsuarioSemEmpresas();
    void selecaoUmaEmpresaDuasUnidadesMostraDialogo();
    void selecaoPreselecao_data();
    void selecaoPreselecao();
    void selecaoTextosDosItens();
    void selecaoTrocaDeEmpresaPreselecionaPrimeiraUnidade();
    void selecaoConfirmacaoComFalhaMantemDialogo();
    void selecaoEmpresaSemUnidades();
};

// ---------------------------------------------------------------------------------------------------------
// The frame

void TTesteAcesso::molduraMontadaEAjustada()
{
    // The dialog is not shown until much further down, so the checks up to that point prove that
    // texts, colours and geometry are already in place once the form has been created.
    std::unique_ptr<TDialogoAcessoTeste> d(CriarFormulario<TDialogoAcessoTeste>());

    QCOMPARE(d->windowTitle(), QStringLiteral("Quelvora"));
    // Enter must press the default button here rather than move to the next field. teclasDaMoldura
    // checks the resulting behaviour with real key events.
    QVERIFY(!d->EnterComoTab());
    QVERIFY(!(d->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(d->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(d->palette().color(QPalette::Window), CorPaleta(0));
    QCOMPARE(d->pnlCabecalho->Cor(), CorPaleta(9));
    QCOMPARE(d->pnlConteudo->Cor(), CorPaleta(1));
    QCOMPARE(d->pnlConteudo->CorFundo(), CorPaleta(0));
    QCOMPARE(d->pnlConteudo->Raio(), 8);
    QCOMPARE(d->lblStatus->palette().color(QPalette::WindowText), CorPaleta(17));
    // isVisible() is false for a child of a dialog that has not been shown, so it would prove
    // nothing here. isVisibleTo asks whether the label would appear if the dialog were shown,
    // which reveals that the empty title was explicitly hidden.
    QVERIFY(!Controle<QLabel>(d.get(), "lblTitulo")->isVisibleTo(d.get()));
    auto *marca = Controle<TImagemSvg>(d.get(), "imgMarca");
    QVERIFY(marca->Figura()->isValid());
    QCOMPARE(marca->toolTip(), QStringLiteral("Quelvora"));
    QCOMPARE(d->btnConfirmar->EstiloVisual(), bsPrincipal);
    QCOMPARE(d->btnConfirmar->text(), QStringLiteral("Confirmar"));
    QCOMPARE(d->btnCancelar->text(), QStringLiteral("Cancelar"));
    QVERIFY(d->btnConfirmar->isDefault());

    // Header 124, the card's 150 with its margins of 24 above, the footer's 40 with 24 above and below.
    QCOMPARE(d->width(), 560);
    // The sum is 386. Hiding the header below takes off its 124 and must leave 262.
    QCOMPARE(d->height(), 124 + 150 + 24 + 40 + 48);
    // Hiding the header does not count as a resize by itself in this test: AjustarAlturaAoConteudo
    // is called to recompute the height from the parts still visible.
    d->pnlCabecalho->hide();
    d->AjustarAlturaAoConteudo();
    QCOMPARE(d->height(), 150 + 24 + 40 + 48);

    // The card's client area is 512 wide: a field at 30 snaps to the ruler's first column, spanning six.
    const QPoint origem = d->pnlConteudo->contentsRect().topLeft();
    // Field positions count from the card's content rectangle, not from the widget's corner, so
    // its origin is added to the expected ones. Campo asked for x 30 and width 200 and must sit at
    // 24 with 220.
    QCOMPARE(d->Campo->geometry(), QRect(origem + QPoint(24, 20), QSize(220, 40)));
    QCOMPARE(d->Outro->geometry(), QRect(origem + QPoint(24, 70), QSize(464, 40)));
    // The status line sits at the card's foot inside its own margins.
    d->show();
    // Horizontally 48 + 464 + 48 makes the dialog's 560. Vertically the line is measured from the
    // bottom, 16 of margin and 25 of height, so the expectation follows the card's real height.
    QCOMPARE(d->lblStatus->geometry(),
             QRect(QPoint(24 + 24, d->pnlConteudo->height() - 16 - 25), QSize(464, 25)));

    // A message over two lines makes the line, the card and the dialog taller; clearing it gives the room
    // back.
    // (This fixture's second field reaches the line's first pixel row; the real dialogs keep clear of it.)
    const int altura = d->height();
    // The height and the top of the line are taken after show() and before the message, as the
    // baseline for both the growth and the return to the former size.
    const int topoStatus = d->lblStatus->y();
    d->DefinirStatus(
        MensagemComSuporte(QStringLiteral("Não foi possível acessar a API: Connection refused")));
    // The wait comes before the exact comparisons below, which do not poll and would fail on a
    // layout that is still settling.
    QTRY_VERIFY(d->lblStatus->height() >= d->lblStatus->heightForWidth(d->lblStatus->width()));
    QVERIFY(d->lblStatus->height() > 25);
    // The line has to grow downwards: with a fixed top it cannot climb over the fields above it.
    QCOMPARE(d->lblStatus->y(), topoStatus);
    // The dialog gains exactly what the line gained beyond its usual 25 pixels. A line grown to
    // 50, for example, must make the dialog 25 taller.
    QCOMPARE(d->height(), altura + d->lblStatus->height() - 25);
    QCOMPARE(d->Outro->geometry(), QRect(origem + QPoint(24, 70), QSize(464, 40)));
    d->DefinirStatus(QString());
    // This comparison does not wait, so DefinirStatus has to have restored the height by the time
    // it returns.
    QCOMPARE(d->height(), altura);
    QCOMPARE(d->lblStatus->height(), 25);
}

void TTesteAcesso::teclasDaMoldura_data()
{
    // The values of a row must follow the order and the exact types of these columns, which is why
    // the key codes are converted to int below.
    QTest::addColumn<int>("tecla");
    QTest::addColumn<bool>("cancelarHabilitado");
    QTest::addColumn<int>("cliquesConfirmar");
    QTest::addColumn<int>("cliquesCancelar");
    QTest::addColumn<bool>("aberto");

    // The dialog stays open after a confirmation because the bare frame just reports the click;
    // closing on success is up to the derived dialogs.
    QTest::newRow("Enter confirma sem mudar de campo") << int(Qt::Key_Return) << true << 1 << 0 << true;
    QTest::newRow("Enter do teclado numérico") << int(Qt::Key_Enter) << true << 1 << 0 << true;
    QTest::newRow("Esc cancela") << int(Qt::Key_Escape) << true << 0 << 1 << false;
    // With Cancelar disabled, Esc must have no effect at all: no click and no closing. It shows
    // that the key goes through the button rather than straight to reject().
    QTest::newRow("Esc com Cancelar desabilitado") << int(Qt::Key_Escape) << false << 0 << 0 << true;
}

void TTesteAcesso::teclasDaMoldura()
{
    QFETCH(int, tecla);
    QFETCH(bool, cancelarHabilitado);
    QFETCH(int, cliquesConfirmar);
    QFETCH(int, cliquesCancelar);
    QFETCH(bool, aberto);

    std::unique_ptr<TDialogoAcessoTeste> d(CriarFormulario<TDialogoAcessoTeste>());
    d->btnCancelar->setEnabled(cancelarHabilitado);
    // Both spies are attached before the dialog is shown, so a click caused by showing it would be
    // counted as well.
    QSignalSpy confirmar(d->btnConfirmar, &QPushButton::clicked);
    QSignalSpy cancelar(d->btnCancelar, &QPushButton::clicked);
    d->show();
    d->Campo->setFocus();
    // Qt has separate codes for the main Enter (Key_Return) and the keypad one (Key_Enter). The
    // second is sent with the keypad modifier, as a real keyboard would do.
    QTest::keyClick(d->Campo, Qt::Key(tecla), tecla == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);

    QCOMPARE(confirmar.size(), cliquesConfirmar);
    QCOMPARE(cancelar.size(), cliquesCancelar);
    QCOMPARE(d->isVisible(), aberto);
    // An unchanged focus widget shows that Enter did not double as Tab. When the dialog has closed
    // the focus no longer matters, and the result code is checked instead.
    if (aberto)
        QCOMPARE(d->focusWidget(), d->Campo);
    else
        QCOMPARE(d->result(), int(QDialog::Rejected));
}

void TTesteAcesso::larguraDosBotoesAoMostrar()
{
    std::unique_ptr<TDialogoAcessoTeste> d(CriarFormulario<TDialogoAcessoTeste>());
    d->btnConfirmar->setText(QStringLiteral("Confirmar e continuar agora"));
    d->show();
    // Guards the next line: if this caption fitted in the usual 160 pixels, comparing the width
    // with LarguraIdeal would say nothing about growing.
    QVERIFY(d->btnConfirmar->LarguraIdeal() > 160);
    QCOMPARE(d->btnConfirmar->width(), d->btnConfirmar->LarguraIdeal());
    // The short caption keeps the usual width, so widening one button must not widen its
    // neighbour.
    QCOMPARE(d->btnCancelar->width(), 160);
    QCOMPARE(d->btnConfirmar->height(), 40);
    // Right-aligned: Confirmar at the footer's right edge, Cancelar 16 to its left.
    const QRect rodape = d->findChild<QWidget *>(QStringLiteral("pnlRodape"))->contentsRect();
    // The position comes from the footer's layout, which may be applied after show() returns,
    // hence the polling.
    QTRY_COMPARE(d->btnConfirmar->geometry().right(), rodape.right());
    // QRect::right() is x + width - 1, so the + 1 gives the first pixel past the button. A
    // Cancelar at x 100 and 160 wide has right() 259, and 259 + 1 + 16 puts Confirmar at 276.
    QCOMPARE(d->btnCancelar->geometry().right() + 1 + 16, d->btnConfirmar->x());
}

// ---------------------------------------------------------------------------------------------------------
// Screen lock

void TTesteAcesso::bloqueioSoSaiPorDesbloqueioOuEncerramento()
{
    // Logging in sends requests of its own, so the counter is read after Entrar and compared with
    // that value at the end.
    TSessaoTeste sessao;
    sessao.Entrar();
    const int requisicoesAntes = sessao.Servidor().QuantidadeRequisicoes();
    TDialogosRoteirizadosInstalados dialogos;
    // The script must be queued before Executar is called, because that call blocks until the
    // dialog closes. Failed checks inside the lambda leave the lambda alone; the rest of the test
    // still runs.
    dialogos->ResponderModal([](QDialog *ADialogo) {
        return Conduzir(ADialogo, [](QDialog *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Tela bloqueada - Quelvora ERP"));
            QCOMPARE(Texto(d, "lblTitulo"), QStringLiteral("Tela bloqueada"));
            QCOMPARE(Texto(d, "lblSubtitulo"),
                     QStringLiteral("Informe sua senha para continuar usando o Quelvora ERP."));
            QCOMPARE(Texto(d, "lblRotuloUsuario"), QStringLiteral("Usuário: Maria Souza"));
            QCOMPARE(Texto(d, "lblRotuloContexto"), QStringLiteral("Contexto: Bom Preco / 001 - Matriz"));
            QCOMPARE(Texto(d, "lblRotuloSenha"), QStringLiteral("Senha"));
            QCOMPARE(Controle<TBotao>(d, "btnConfirmar")->text(), QStringLiteral("Desbloquear"));
            auto *encerrar = Controle<TBotao>(d, "btnCancelar");
            QCOMPARE(encerrar->text(), QStringLiteral("Encerrar sessão"));
            QCOMPARE(encerrar->toolTip(), QStringLiteral("Encerrar a sessão e voltar ao login"));
            // The close button and the system menu are absent, so the title bar offers no way
            // round the password.
            QVERIFY(!(d->windowFlags() & (Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint)));
            auto *senha = Controle<TCampoTexto>(d, "txtSenha");
            QCOMPARE(senha->echoMode(), QLineEdit::Password);
            QCOMPARE(senha->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, senha),
                     int(u'*'));
            // The dialog's focusWidget() names the child that would receive the keyboard even if
            // the window is not the active one, which keeps the check independent of the desktop's
            // window activation.
            QCOMPARE(d->focusWidget(), senha);

            // Esc, close() and reject() are three separate ways out of a QDialog and are tried in
            // turn. The dialog must survive them all before the one permitted button is pressed.
            QTest::keyClick(senha, Qt::Key_Escape);
            QVERIFY(d->isVisible());
            QVERIFY(!d->close());
            QVERIFY(d->isVisible());
            d->reject();
            QVERIFY(d->isVisible());

            encerrar->click();
            QVERIFY(!d->isVisible());
        });
    });

    // Starts as false so that the true checked below must have been written by Executar. Other
    // lock tests start from true for the opposite reason.
    bool solicitouEncerrar = false;
    QVERIFY(!TBloqueioTelaForm::Executar(solicitouEncerrar));
    QVERIFY(solicitouEncerrar);
    // Without this, a dialog that had not been opened would leave the script unused, and its
    // checks would be skipped in silence.
    QCOMPARE(dialogos->RespostasPendentes(), 0);
    // The dialog asks for the logout; it does not do it.
    QCOMPARE(sessao.Servidor().QuantidadeRequisicoes(), requisicoesAntes);
    QVERIFY(sessao.Sessao()->EstaAutenticado());
}

void TTesteAcesso::bloqueioDesbloqueiaPeloCaminhoDoModo_data()
{
    QTest::addColumn<bool>("reautenticacao");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("subtitulo");
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("janela");

    // The two rows share one dialog and one way of typing the password; they differ in the wording
    // and in the requests that must follow.
    QTest::newRow("bloqueio") << false << QStringLiteral("Tela bloqueada")
                              << QStringLiteral("Informe sua senha para continuar usando o Quelvora ERP.")
                              << QStringLiteral("Desbloquear")
                              << QStringLiteral("Tela bloqueada - Quelvora ERP");
    QTest::newRow("reautenticação") << true << QStringLiteral("Sessão expirada")
                                    << QStringLiteral("Confirme sua senha para continuar no mesmo contexto.")
                                    << QStringLiteral("Continuar")
                                    << QStringLiteral("Sessão expirada - Quelvora ERP");
}

void TTesteAcesso::bloqueioDesbloqueiaPeloCaminhoDoModo()
{
    QFETCH(bool, reautenticacao);
    QFETCH(QString, titulo);
    QFETCH(QString, subtitulo);
    QFETCH(QString, botao);
    QFETCH(QString, janela);

    TSessaoTeste sessao;
    sessao.Entrar();
    // The login and the context choice made by Entrar are already on record, so the later
    // comparisons are made against these counts rather than against zero.
    const int loginsAntes = sessao.Requisicoes("POST", "/v1/auth/login").size();
    const int selecoesAntes = sessao.Requisicoes("PUT", "/v1/auth/contexto").size();
    TDialogosRoteirizadosInstalados dialogos;
    dialogos->ResponderModal([&](QDialog *ADialogo) {
        return Conduzir(ADialogo, [&](QDialog *d) {
            QCOMPARE(d->windowTitle(), janela);
            QCOMPARE(Texto(d, "lblTitulo"), titulo);
            QCOMPARE(Texto(d, "lblSubtitulo"), subtitulo);
            QCOMPARE(Controle<TBotao>(d, "btnConfirmar")->text(), botao);
            auto *senha = Controle<TCampoTexto>(d, "txtSenha");
            QTest::keyClicks(senha, QStringLiteral("s3nha"));
            QTest::keyClick(senha, Qt::Key_Return);
        });
    });

    // Starts as true so that the check below proves the function resets it on a successful unlock.
    bool solicitouEncerrar = true;
    const bool desbloqueou = reautenticacao ? TBloqueioTelaForm::ExecutarReautenticacao(solicitouEncerrar)
                                            : TBloqueioTelaForm::Executar(solicitouEncerrar);
    QVERIFY(desbloqueou);
    QVERIFY(!solicitouEncerrar);

    const auto desbloqueios = sessao.Requisicoes("POST", "/v1/auth/desbloquear");
    const auto logins = sessao.Requisicoes("POST", "/v1/auth/login");
    if (reautenticacao) {
        // A new login of the same user in the same context, never the unlock check.
        QCOMPARE(desbloqueios.size(), 0);
        QCOMPARE(logins.size(), loginsAntes + 1);
        // Bodies are compared byte for byte, so the order of the fields and the absence of spaces
        // are part of what is fixed here, along with the login and device name reused from the
        // first login.
        QCOMPARE(
            logins.last().Corpo,
            QByteArray("{\"login\":\"maria\",\"senha\":\"s3nha\",\"identificacao_dispositivo\":\"PC-01\"}"));
        const auto selecoes = sessao.Requisicoes("PUT", "/v1/auth/contexto");
        QCOMPARE(selecoes.size(), selecoesAntes + 1);
        // The new login has to be followed by choosing the same company and unit again, or the
        // user would not return to the context in use before the session expired.
        QCOMPARE(selecoes.last().Corpo, QByteArray("{\"id_empresa\":3,\"id_unidade\":14}"));
    } else {
        // A plain unlock leaves the login alone: one request, carrying nothing but the password.
        QCOMPARE(logins.size(), loginsAntes);
        QCOMPARE(desbloqueios.size(), 1);
        QCOMPARE(desbloqueios.at(0).Corpo, QByteArray("{\"senha\":\"s3nha\"}"));
    }
    QVERIFY(sessao.Sessao()->EstaAutenticado());
}

void TTesteAcesso::bloqueioSenhaVaziaRecusadaEBrancosEnviados()
{
    TSessaoTeste sessao;
    sessao.Entrar();
    TDialogosRoteirizadosInstalados dialogos;
    dialogos->ResponderModal([&](QDialog *ADialogo) {
        return Conduzir(ADialogo, [&](QDialog *d) {
            auto *senha = Controle<TCampoTexto>(d, "txtSenha");
            auto *confirmar = Controle<TBotao>(d, "btnConfirmar");
            // Focus is moved away from the password first. Otherwise finding it there after the
            // refusal would not show that the dialog put it back.
            Controle<TBotao>(d, "btnCancelar")->setFocus();
            confirmar->click();
            QCOMPARE(Texto(d, "lblStatus"), QStringLiteral("Informe a senha."));
            QCOMPARE(d->focusWidget(), senha);
            QVERIFY(d->isVisible());
            // An empty password is refused locally, so the server must not have heard of the
            // attempt.
            QCOMPARE(sessao.Requisicoes("POST", "/v1/auth/desbloquear").size(), 0);

            // Blanks may be a real password. Three of them must count as filled in and reach the
            // server untrimmed, as the body below confirms.
            senha->setText(QStringLiteral("   "));
            confirmar->click();
        });
    });

    bool solicitouEncerrar = false;
    QVERIFY(TBloqueioTelaForm::Executar(solicitouEncerrar));
    const auto desbloqueios = sessao.Requisicoes("POST", "/v1/auth/desbloquear");
    QCOMPARE(desbloqueios.size(), 1);
    QCOMPARE(desbloqueios.at(0).Corpo, QByteArray("{\"senha\":\"   \"}"));
}

void TTesteAcesso::bloqueioFalhaMantemDialogoAberto_data()
{
    // The two rows separate a failure answered by the server from one raised before a request is
    // sent.
    QTest::addColumn<bool>("erroHTTP");
    QTest::newRow("senha errada (erro da API)") << true;
    QTest::newRow("sessão perdida (outra exceção)") << false;
}

void TTesteAcesso::bloqueioFalhaMantemDialogoAberto()
{
    QFETCH(bool, erroHTTP);

    TSessaoTeste sessao;
    sessao.Entrar();
    // The first unlock gets the 401 and the second the 204, which lets one script check the
    // refusal and then the retry. The row with the lost session does not reach this route.
    sessao.Servidor().RotearSequencia(
        "POST", "/v1/auth/desbloquear",
        {ErroAPI(401, "SENHA_INVALIDA", "Senha inv\xc3\xa1lida."), TRespostaRoteirizada::Json(204, {})});
    TDialogosRoteirizadosInstalados dialogos;
    dialogos->ResponderModal([&](QDialog *ADialogo) {
        return Conduzir(ADialogo, [&](QDialog *d) {
            auto *senha = Controle<TCampoTexto>(d, "txtSenha");
            senha->setText(QStringLiteral("errada"));
            // A cursor in the middle of the text means that nothing is selected, so the full
            // selection expected after the error must come from the dialog.
            senha->setCursorPosition(2);
            // The session is dropped while the dialog is open, so the unlock fails on the client
            // with an exception instead of an HTTP error.
            if (!erroHTTP)
                sessao.Sessao()->LimparSessao();
            Controle<TBotao>(d, "btnConfirmar")->click();

            VerificarUtilizavel(d, {"txtSenha", "btnConfirmar", "btnCancelar"});
            QCOMPARE(d->focusWidget(), senha);
            // The support code comes from a header of the answer. The other branch has no answer,
            // so its message stands alone, without a second line.
            if (erroHTTP) {
                QCOMPARE(Texto(d, "lblStatus"), MensagemComSuporte(QStringLiteral("Senha inválida.")));
                VerificarStatusInteiro(d);
                QCOMPARE(senha->selectedText(), QStringLiteral("errada"));
                // A second try with the right password goes through.
                senha->setText(QStringLiteral("s3nha"));
                Controle<TBotao>(d, "btnConfirmar")->click();
                QVERIFY(!d->isVisible());
            } else {
                QCOMPARE(Texto(d, "lblStatus"), QStringLiteral("Não existe uma sessão autenticada."));
                QCOMPARE(sessao.Requisicoes("POST", "/v1/auth/desbloquear").size(), 0);
            }
        });
    });

    bool solicitouEncerrar = true;
    // Just the HTTP row ends unlocked, after the retry, so its flag is also the expected result.
    // In the other row the script ends with the dialog still locked, and that must be reported as
    // false without passing for a logout request.
    QCOMPARE(TBloqueioTelaForm::Executar(solicitouEncerrar), erroHTTP);
    QVERIFY(!solicitouEncerrar);
}

// ---------------------------------------------------------------------------------------------------------
// Password change

void TTesteAcesso::senhaVerificacoesEmOrdem_data()
{
    QTest::addColumn<QString>("atual");
    QTest::addColumn<QString>("nova");
    QTest::addColumn<QString>("confirmacao");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("campo");
    // Tells whether the text of the focused field must be selected. An empty field has nothing to
    // select; a wrong confirmation is selected so that typing replaces it.
    QTest::addColumn<bool>("selecionado");

    const QString informeAtual = QStringLiteral("Informe a senha atual.");
    const QString informeNova = QStringLiteral("Informe a nova senha.");
    const QString confirme = QStringLiteral("Confirme a nova senha.");
    const QString naoConfere = QStringLiteral("A confirmação da nova senha não confere.");
    const QString atual = QStringLiteral("edtSenhaAtual");
    const QString nova = QStringLiteral("edtNovaSenha");
    const QString confirmacao = QStringLiteral("edtConfirmacaoSenha");

    const QString vazio;
    const QString velha = QStringLiteral("velha");
    const QString senha = QStringLiteral("NovaSenha1");
    QTest::newRow("tudo vazio") << vazio << vazio << vazio << informeAtual << atual << false;
    // Two rules are broken here, the empty current password and the confirmation that differs. The
    // message must be for the first, which fixes the order of the checks.
    QTest::newRow("atual vazia vem antes")
        << vazio << senha << QStringLiteral("Outra") << informeAtual << atual << false;
    QTest::newRow("nova vazia") << velha << vazio << senha << informeNova << nova << false;
    QTest::newRow("confirmação vazia") << velha << senha << vazio << confirme << confirmacao << false;
    // "NovaSenha1" against "novasenha1" differs in case alone, so the comparison has to be
    // case-sensitive.
    QTest::newRow("só a caixa difere")
        << velha << senha << QStringLiteral("novasenha1") << naoConfere << confirmacao << true;
    // Eleven characters against ten: the trailing blank must not be trimmed before the comparison.
    QTest::newRow("branco no fim conta")
        << velha << senha << QStringLiteral("NovaSenha1 ") << naoConfere << confirmacao << true;
}

void TTesteAcesso::senhaVerificacoesEmOrdem()
{
    QFETCH(QString, atual);
    QFETCH(QString, nova);
    QFETCH(QString, confirmacao);
    QFETCH(QString, mensagem);
    QFETCH(QString, campo);
    QFETCH(bool, selecionado);

    TSessaoTeste sessao;
    sessao.Entrar();
    // These checks happen before anything is sent, so the counter must be the same at the end of
    // the test.
    const int requisicoesAntes = sessao.Servidor().QuantidadeRequisicoes();
    QWidget dono;
    dono.show();
    TDialogosRoteirizadosInstalados dialogos;
    dialogos->ResponderModal([&](QDialog *ADialogo) {
        return Conduzir(ADialogo, [&](QDialog *d) {
            Controle<TCampoTexto>(d, "edtSenhaAtual")->setText(atual);
            Controle<TCampoTexto>(d, "edtNovaSenha")->setText(nova);
            Controle<TCampoTexto>(d, "edtConfirmacaoSenha")->setText(confirmacao);
            Controle<TBotao>(d, "btnConfirmar")->click();

            QCOMPARE(Texto(d, "lblStatus"), mensagem);
            QCOMPARE(d->focusWidget()->objectName(), campo);
            auto *focado = qobject_cast<QLineEdit *>(d->focusWidget());
            QCOMPARE(focado->hasSelectedText(), selecionado);
            // Comparing with the field's own text shows that the whole content is selected and not
            // just a part of it.
            if (selecionado)
                QCOMPARE(focado->selectedText(), focado->text());
            VerificarUtilizavel(d, {"edtSenhaAtual", "edtNovaSenha", "edtConfirmacaoSenha", "btnConfirmar"});
        });
    });

    QVERIFY(!TfrmAlterarSenha::AlterarSenhaSessaoAtual(&dono));
    QCOMPARE(sessao.Servidor().QuantidadeRequisicoes(), requisicoesAntes);
}

void TTesteAcesso::senhaAlteradaNosDoisModos_data()
{
    QTest::addColumn<bool>("normal");
    QTest::addColumn<QString>("janela");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("subtitulo");
    QTest::addColumn<QByteArray>("metodo");
    QTest::addColumn<QByteArray>("alvo");
    QTest::addColumn<QByteArray>("corpo");

    // The two modes differ in method, address and body: the first access also sends the
    // confirmation. The blanks around " velha " and inside the new password must arrive unchanged.
    QTest::newRow("normal") << true << QStringLiteral("Alterar senha - Quelvora")
                            << QStringLiteral("Alterar senha")
                            << QStringLiteral(
                                   "Informe sua senha atual e escolha uma nova senha entre 8 e 128 "
                                   "caracteres.")
                            << QByteArray("POST") << QByteArray("/v1/auth/alterar-senha")
                            << QByteArray("{\"senha_atual\":\" velha \",\"nova_senha\":\"Nova Senha 1\"}");
    QTest::newRow("primeiro acesso")
        << false << QStringLiteral("Primeiro acesso - Quelvora") << QStringLiteral("Primeiro acesso")
        << QStringLiteral("Antes de continuar, escolha uma nova senha entre 8 e 128 caracteres.")
        << QByteArray("PUT") << QByteArray("/v1/auth/senha")
        << QByteArray("{\"senha_atual\":\" velha \",\"nova_senha\":\"Nova Senha 1\","
                      "\"confirmacao_senha\":\"Nova Senha 1\"}");
}

void TTesteAcesso::senhaAlteradaNosDoisModos()
{
    QFETCH(bool, normal);
    QFETCH(QString, janela);
    QFETCH(QString, titulo);
    QFETCH(QString, subtitulo);
    QFETCH(QByteArray, metodo);
    QFETCH(QByteArray, alvo);
    QFETCH(QByteArray, corpo);

    TSessaoTeste sessao;
    sessao.Entrar();
    QWidget dono;
    dono.show();
    TDialogosRoteirizadosInstalados dialogos;
    dialogos->ResponderModal([&](QDialog *ADialogo) {
        return Conduzir(ADialogo, [&](QDialog *d) {
            // The window passed by the caller must become the parent, which keeps the dialog on
            // top of it.
            QCOMPARE(d->parentWidget(), &dono);
            QCOMPARE(d->windowTitle(), janela);
            QCOMPARE(Texto(d, "lblTitulo"), titulo);
            QCOMPARE(Texto(d, "lblSubtitulo"), subtitulo);
            QCOMPARE(Texto(d, "lblRotuloSenhaAtual"), QStringLiteral("Senha atual"));
            QCOMPARE(Texto(d, "lblRotuloNovaSenha"), QStringLiteral("Nova senha"));
            QCOMPARE(Texto(d, "lblRotuloConfirmacaoSenha"), QStringLiteral("Confirme a nova senha"));
            QCOMPARE(Controle<TBotao>(d, "btnConfirmar")->text(), QStringLiteral("Alterar senha"));
            QCOMPARE(Controle<TBotao>(d, "btnCancelar")->text(), QStringLiteral("Cancelar"));
            auto *atual = Controle<TCampoTexto>(d, "edtSenhaAtual");
            QCOMPARE(d->focusWidget(), atual);
            for (const char *nome : {"edtSenhaAtual", "edtNovaSenha", "edtConfirmacaoSenha"})
                QCOMPARE(Controle<TCampoTexto>(d, nome)->echoMode(), QLineEdit::Password);
            QTest::keyClicks(atual, QStringLiteral(" velha "));
            Controle<TCampoTexto>(d, "edtNovaSenha")->setText(QStringLiteral("Nova Senha 1"));
            Controle<TCampoTexto>(d, "edtConfirmacaoSenha")->setText(QStringLiteral("Nova Senha 1"));
            // Enter presses "Alterar senha" from any field.
            QTest::keyClick(atual, Qt::Key_Return);
        });
    });

    const bool alterou = normal ? TfrmAlterarSenha::AlterarSenhaSessaoAtual(&dono)
                                : TfrmAlterarSenha::AlterarSenhaPrimeiroAcesso(&dono);
    QVERIFY(alterou);
    const auto pedidos = sessao.Requisicoes(metodo, alvo);
    QCOMPARE(pedidos.size(), 1);
    QCOMPARE(pedidos.at(0).Corpo, corpo);
    // Only the first access ends the session: the new password must be proven by a new login.
    QCOMPARE(sessao.Sessao()->EstaAutenticado(), normal);
    // Looks up the route of the opposite mode, which must have received nothing. Sending to both
    // would pass the checks above.
    const QByteArray outroAlvo = normal ? QByteArray("/v1/auth/senha") : QByteArray("/v1/auth/alterar-senha");
    QCOMPARE(sessao.Requisicoes(normal ? "PUT" : "POST", outroAlvo).size(), 0);
}

void TTesteAcesso::senhaErroDoServidorEscolheOCampo_data()
{
    QTest::addColumn<bool>("normal");
    QTest::addColumn<QByteArray>("codigo");
    QTest::addColumn<QString>("campo");

    // The rejected current password sends the user to that field in either mode. Other codes, and
    // an empty one, lead to the new password.
    QTest::newRow("senha atual inválida")
        << true << QByteArray("SENHA_ATUAL_INVALIDA") << QStringLiteral("edtSenhaAtual");
    QTest::newRow("primeiro acesso, senha atual inválida")
        << false << QByteArray("SENHA_ATUAL_INVALIDA") << QStringLiteral("edtSenhaAtual");
    QTest::newRow("senha fraca") << true << QByteArray("SENHA_FRACA") << QStringLiteral("edtNovaSenha");
    QTest::newRow("sem código") << false << QByteArray() << QStringLiteral("edtNovaSenha");
}

void TTesteAcesso::senhaErroDoServidorEscolheOCampo()
{
    QFETCH(bool, normal);
    QFETCH(QByteArray, codigo);
    QFETCH(QString, campo);

    TSessaoTeste sessao;
    sessao.Entrar();
    const TRespostaRoteirizada erro = ErroAPI(422, codigo, "A senha n\xc3\xa3o foi aceita.");
    // Both routes give the same error, so the test need not know which one the mode of the row
    // will call.
    sessao.Servidor().Rotear("POST", "/v1/auth/alterar-senha", erro);
    sessao.Servidor().Rotear("PUT", "/v1/auth/senha", erro);
    TDialogosRoteirizadosInstalados dialogos;
    dialogos->ResponderModal([&](QDialog *ADialogo) {
        return Conduzir(ADialogo, [&](QDialog *d) {
            Controle<TCampoTexto>(d, "edtSenhaAtual")->setText(QStringLiteral("velha"));
            Controle<TCampoTexto>(d, "edtNovaSenha")->setText(QStringLiteral("NovaSenha1"));
            Controle<TCampoTexto>(d, "edtConfirmacaoSenha")->setText(QStringLiteral("NovaSenha1"));
            // No row expects the focus on the confirmation field. Starting from there, the right
            // field at the end must have been chosen by the dialog.
            Controle<TCampoTexto>(d, "edtConfirmacaoSenha")->setFocus();
            Controle<TBotao>(d, "btnConfirmar")->click();

            QCOMPARE(Texto(d, "lblStatus"), MensagemComSuporte(QStringLiteral("A senha não foi aceita.")));
            VerificarStatusInteiro(d);
            QCOMPARE(d->focusWidget()->objectName(), campo);
            auto *focado = qobject_cast<QLineEdit *>(d->focusWidget());
            QCOMPARE(focado->selectedText(), focado->text());
            VerificarUtilizavel(
                d, {"edtSenhaAtual", "edtNovaSenha", "edtConfirmacaoSenha", "btnConfirmar", "btnCancelar"});
        });
    });

    // Passing no parent must work as well; the previous tests pass a window.
    QVERIFY(!(normal ? TfrmAlterarSenha::AlterarSenhaSessaoAtual(nullptr)
                     : TfrmAlterarSenha::AlterarSenhaPrimeiroAcesso(nullptr)));
    // Holds for the first access too: that mode ends the session after a successful change, not
    // after a refused one.
    QVERIFY(sessao.Sessao()->EstaAutenticado());
}

void TTesteAcesso::senhaCancelarNaoEnviaNada()
{
    TSessaoTeste sessao;
    sessao.Entrar();
    const int requisicoesAntes = sessao.Servidor().QuantidadeRequisicoes();
    TDialogosRoteirizadosInstalados dialogos;
    // Two rounds: Esc, and 0 standing for a click on Cancelar. A script serves one dialog, so a
    // new one is queued in each round, with the key captured by value.
    for (int tecla : {int(Qt::Key_Escape), 0}) {
        dialogos->ResponderModal([tecla](QDialog *ADialogo) {
            return Conduzir(ADialogo, [tecla](QDialog *d) {
                auto *atual = Controle<TCampoTexto>(d, "edtSenhaAtual");
                atual->setText(QStringLiteral("velha"));
                if (tecla)
                    QTest::keyClick(atual, Qt::Key(tecla));
                else
                    Controle<TBotao>(d, "btnCancelar")->click();
                QVERIFY(!d->isVisible());
            });
        });
        QVERIFY(!TfrmAlterarSenha::AlterarSenhaPrimeiroAcesso(nullptr));
    }
    QCOMPARE(sessao.Servidor().QuantidadeRequisicoes(), requisicoesAntes);
    QVERIFY(sessao.Sessao()->EstaAutenticado());
}

// ---------------------------------------------------------------------------------------------------------
// Company and unit

void TTesteAcesso::selecaoUmaEmpresaUmaUnidadeSemDialogo()
{
    TSessaoTeste sessao;
    // Autenticar performs the login without choosing a company or unit, which is the state
    // SelecionarContextoAcesso starts from. Entrar, used by the tests above, already leaves a
    // context selected.
    sessao.Sessao()->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QStringLiteral("PC-01"));
    TDialogosRoteirizadosInstalados dialogos;

    QVERIFY(TSelecaoEmpresaUnidadeForm::SelecionarContextoAcesso());
    // With a single possible choice the dialog is skipped, yet the choice still has to be sent to
    // the server, as the next lines check.
    QCOMPARE(dialogos->Chamadas().size(), 0);
    const auto selecoes = sessao.Requisicoes("PUT", "/v1/auth/contexto");
    QCOMPARE(selecoes.size(), 1);
    QCOMPARE(selecoes.at(0).Corpo, QByteArray("{\"id_empresa\":3,\"id_unidade\":14}"));
    QCOMPARE(sessao.Sessao()->IdEmpresa(), 3);
    QCOMPARE(sessao.Sessao()->NomeEmpresa(), QStringLiteral("Bom Preco"));
    QCOMPARE(sessao.Sessao()->IdUnidadeOper(), 14);
}

void TTesteAcesso::selecaoUsuarioSemEmpresas()
{
    TSessaoTeste sessao;
    sessao.Sessao()->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QStringLiteral("PC-01"));
    sessao.Servidor().Rotear("GET", "/v1/auth/contextos",
                             TRespostaRoteirizada::Json(200, "{\"empresas\":[]}"));
    TDialogosRoteirizadosInstalados dialogos;

    try {
        TSelecaoEmpresaUnidadeForm::SelecionarContextoAcesso();
        // Reached when no exception was thrown. An exception of another type is not caught below
        // and fails the test as well.
        QFAIL("sem empresas deveria falhar");
    } catch (const EInvalidOpException &e) {
        QCOMPARE(e.Message(), QStringLiteral("O usuário não possui empresa e unidade disponíveis."));
    }
    QCOMPARE(dialogos->Chamadas().size(), 0);
    // Nothing could be chosen, so neither a dialog nor a selection request may have occurred.
    QCOMPARE(sessao.Requisicoes("PUT", "/v1/auth/contexto").size(), 0);
}

void TTesteAcesso::selecaoUmaEmpresaDuasUnidadesMostraDialogo()
{
    TSessaoTeste sessao;
    sessao.Sessao()->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QStringLiteral("PC-01"));
    // One company is not enough to skip the dialog when it has two units. The current context
    // names unit 15, second in the list, so index 1 must be preselected; its empty type must leave
    // "002 - Centro" without parentheses.
    sessao.Servidor().Rotear(
        "GET", "/v1/auth/contextos",
        TRespostaRoteirizada::Json(
            200,
            "{\"contexto_atual\":{\"id_empresa\":3,\"id_unidade\":15},\"empresas\":[{\"id\":3,"
            "\"nome_legal\":\"Mercado Bom Preco LTDA\",\"nome_exibicao\":\"Bom Preco\",\"empresa_padrao\":"
            "false,\"unidades\":[{\"id\":14,\"codigo\":\"001\",\"nome\":\"Matriz\",\"tipo\":\"Loja\"},"
            "{\"id\":15,\"codigo\":\"002\",\"nome\":\"Centro\",\"tipo\":\"\"}]}]}"));
    sessao.Servidor().Rotear("PUT", "/v1/auth/contexto",
                             TRespostaRoteirizada::Json(200, "{\"id_empresa\":3,\"id_unidade\":15}"));
    TDialogosRoteirizadosInstalados dialogos;
    dialogos->ResponderModal([](QDialog *ADialogo) {
        return Conduzir(ADialogo, [](QDialog *d) {
            QCOMPARE(Texto(d, "lblSubtitulo"), QStringLiteral("Escolha onde deseja trabalhar"));
            QCOMPARE(Texto(d, "lblRotuloInstrucoes"),
                     QStringLiteral("Selecione a empresa e a unidade operacional desta sessão."));
            QCOMPARE(Texto(d, "lblRotuloEmpresa"), QStringLiteral("Empresa"));
            QCOMPARE(Texto(d, "lblRotuloUnidadeOperacional"), QStringLiteral("Unidade operacional"));
            QCOMPARE(Controle<TBotao>(d, "btnConfirmar")->text(), QStringLiteral("Continuar"));
            auto *empresas = Controle<TCampoLista>(d, "cboEmpresa");
            auto *unidades = Controle<TCampoLista>(d, "cboUnidadeOperacional");
            QVERIFY(!empresas->isEditable());
            QCOMPARE(Itens(empresas), QStringList{QStringLiteral("Bom Preco")});
            QCOMPARE(empresas->currentIndex(), 0);
            QCOMPARE(Itens(unidades),
                     (QStringList{QStringLiteral("001 - Matriz (Loja)"), QStringLiteral("002 - Centro")}));
            QCOMPARE(unidades->currentIndex(), 1);
            QCOMPARE(d->focusWidget(), empresas);
            // Enter on a closed list must confirm the dialog rather than open or change the list,
            // so the preselected unit 15 is what gets sent.
            QTest::keyClick(empresas, Qt::Key_Return);
        });
    });

    QVERIFY(TSelecaoEmpresaUnidadeForm::SelecionarContextoAcesso());
    QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcModal).size(), 1);
    const auto selecoes = sessao.Requisicoes("PUT", "/v1/auth/contexto");
    QCOMPARE(selecoes.size(), 1);
    QCOMPARE(selecoes.at(0).Corpo, QByteArray("{\"id_empresa\":3,\"id_unidade\":15}"));
    QCOMPARE(sessao.Sessao()->CodigoUnidadeOper(), QStringLiteral("002"));

    // Cancelled, nothing is selected.
    dialogos->ResponderModal(QDialog::Rejected);
    QVERIFY(!TSelecaoEmpresaUnidadeForm::SelecionarContextoAcesso());
    QCOMPARE(sessao.Requisicoes("PUT", "/v1/auth/contexto").size(), 1);
}

void TTesteAcesso::selecaoPreselecao_data()
{
    QTest::addColumn<TSelecaoEmpresaUnidadeOpcoes>("opcoes");
    QTest::addColumn<int>("empresa");
    QTest::addColumn<int>("unidade");

    const QList<TSelecaoEmpresaUnidadeOpcaoUnidade> unidades1 = {
        Unidade(11, QStringLiteral("001"), QStringLiteral("A")),
        Unidade(12, QStringLiteral("002"), QStringLiteral("B"))};
    const QList<TSelecaoEmpresaUnidadeOpcaoUnidade> unidades2 = {
        Unidade(21, QStringLiteral("001"), QStringLiteral("C")),
        Unidade(22, QStringLiteral("002"), QStringLiteral("D"))};
    const QList<TSelecaoEmpresaUnidadeOpcaoUnidade> unidades3 = {
        Unidade(31, QStringLiteral("001"), QStringLiteral("E")),
        Unidade(32, QStringLiteral("002"), QStringLiteral("F"))};

    // The current company, id 3, is third in the list and comes after the default one, so the
    // search must not stop at the default. Expected are index 2 and, for unit 32, index 1.
    TSelecaoEmpresaUnidadeOpcoes atualDepoisDaPadrao;
    atualDepoisDaPadrao.IdEmpresaAtual = 3;
    atualDepoisDaPadrao.IdUnidadeAtual = 32;
    atualDepoisDaPadrao.Empresas = {Empresa(1, false, unidades1), Empresa(2, true, unidades2),
                                    Empresa(3, false, unidades3)};
    QTest::newRow("a atual vence a padrão que vem antes") << atualDepoisDaPadrao << 2 << 1;

    TSelecaoEmpresaUnidadeOpcoes padrao = atualDepoisDaPadrao;
    // Zero stands for no current company or unit. The default company, at index 1, wins and its
    // first unit is taken.
    padrao.IdEmpresaAtual = 0;
    padrao.IdUnidadeAtual = 0;
    QTest::newRow("sem atual, a primeira padrão") << padrao << 1 << 0;

    TSelecaoEmpresaUnidadeOpcoes atualDesconhecida = padrao;
    // Company 99 is not offered, so the default one is used. Unit 22 belongs to it, at index 1,
    // and is honoured even though the current company was not found.
    atualDesconhecida.IdEmpresaAtual = 99;
    atualDesconhecida.IdUnidadeAtual = 22;
    QTest::newRow("atual fora da lista, unidade atual na padrão") << atualDesconhecida << 1 << 1;

    TSelecaoEmpresaUnidadeOpcoes nenhuma = padrao;
    // The list is a copy, and writing through operator[] detaches it, so the default flag stays
    // set in the other rows.
    nenhuma.Empresas[1].EmpresaPadrao = false;
    QTest::newRow("sem atual nem padrão, a primeira") << nenhuma << 0 << 0;

    TSelecaoEmpresaUnidadeOpcoes unidadeDeOutra = atualDepoisDaPadrao;
    // Unit 12 belongs to company 1 while company 3 is the one selected. The unit is looked up
    // within the selected company, is not found there, and the first is taken.
    unidadeDeOutra.IdUnidadeAtual = 12;
    QTest::newRow("unidade atual de outra empresa, a primeira") << unidadeDeOutra << 2 << 0;
}

void TTesteAcesso::selecaoPreselecao()
{
    QFETCH(TSelecaoEmpresaUnidadeOpcoes, opcoes);
    QFETCH(int, empresa);
    QFETCH(int, unidade);

    // The static function and the form are checked against the same expectation, so the rule and
    // what the lists really show cannot drift apart.
    QCOMPARE(TSelecaoEmpresaUnidadeForm::IndiceEmpresaPreselecionada(opcoes), empresa);
    std::unique_ptr<TSelecaoEmpresaUnidadeForm> d(CriarFormulario<TSelecaoEmpresaUnidadeForm>());
    d->DefinirContextosAcesso(opcoes);
    QCOMPARE(Controle<TCampoLista>(d.get(), "cboEmpresa")->currentIndex(), empresa);
    auto *unidades = Controle<TCampoLista>(d.get(), "cboUnidadeOperacional");
    QCOMPARE(unidades->count(), opcoes.Empresas.at(empresa).Units.size());
    QCOMPARE(unidades->currentIndex(), unidade);
}

void TTesteAcesso::selecaoTextosDosItens()
{
    TSelecaoEmpresaUnidadeOpcoes opcoes;
    // Blank texts count as missing, not just empty ones: a type of spaces and a tab drops the
    // parentheses, and a display name of spaces or of zero length falls back to the legal name.
    opcoes.Empresas = {
        Empresa(1, false,
                {Unidade(11, QStringLiteral("001"), QStringLiteral("Matriz"), QStringLiteral("Loja")),
                 Unidade(12, QStringLiteral("002"), QStringLiteral("Depósito"), QStringLiteral(" \t ")),
                 Unidade(13, QStringLiteral("003"), QStringLiteral("Centro"), QString())},
                QStringLiteral("Bom Preço"), QStringLiteral("Mercado Bom Preço LTDA")),
        Empresa(2, false, {}, QStringLiteral("   "), QStringLiteral("Comercial Sul S.A.")),
        Empresa(3, false, {}, QString(QLatin1String("")), QStringLiteral("Atacado Norte LTDA")),
    };
    std::unique_ptr<TSelecaoEmpresaUnidadeForm> d(CriarFormulario<TSelecaoEmpresaUnidadeForm>());
    d->DefinirContextosAcesso(opcoes);
    QCOMPARE(Itens(Controle<TCampoLista>(d.get(), "cboEmpresa")),
             (QStringList{QStringLiteral("Bom Preço"), QStringLiteral("Comercial Sul S.A."),
                          QStringLiteral("Atacado Norte LTDA")}));
    // With neither a current nor a default company the first one is selected, so these are the
    // units of company 1.
    QCOMPARE(Itens(Controle<TCampoLista>(d.get(), "cboUnidadeOperacional")),
             (QStringList{QStringLiteral("001 - Matriz (Loja)"), QStringLiteral("002 - Depósito"),
                          QStringLiteral("003 - Centro")}));
}

void TTesteAcesso::selecaoTrocaDeEmpresaPreselecionaPrimeiraUnidade()
{
    TSelecaoEmpresaUnidadeOpcoes opcoes;
    opcoes.IdEmpresaAtual = 1;
    opcoes.IdUnidadeAtual = 12;
    opcoes.Empresas = {
        Empresa(1, false,
                {Unidade(11, QStringLiteral("001"), QStringLiteral("A")),
                 Unidade(12, QStringLiteral("002"), QStringLiteral("B"))}),
        Empresa(2, false,
                {Unidade(21, QStringLiteral("001"), QStringLiteral("C")),
                 Unidade(22, QStringLiteral("002"), QStringLiteral("D"))}),
    };
    std::unique_ptr<TSelecaoEmpresaUnidadeForm> d(CriarFormulario<TSelecaoEmpresaUnidadeForm>());
    d->DefinirContextosAcesso(opcoes);
    auto *empresas = Controle<TCampoLista>(d.get(), "cboEmpresa");
    auto *unidades = Controle<TCampoLista>(d.get(), "cboUnidadeOperacional");
    QCOMPARE(unidades->currentIndex(), 1);

    // Changing the company must refill the unit list at once, since nothing here waits for events.
    empresas->setCurrentIndex(1);
    QCOMPARE(Itens(unidades), (QStringList{QStringLiteral("001 - C"), QStringLiteral("002 - D")}));
    QCOMPARE(unidades->currentIndex(), 0);
    // Back to the first company: the current unit was wanted only once.
    empresas->setCurrentIndex(0);
    QCOMPARE(Itens(unidades), (QStringList{QStringLiteral("001 - A"), QStringLiteral("002 - B")}));
    // Unit 12 would be index 1, as at the start. Index 0 shows that the initial preference was
    // used up and is not applied again on a later change.
    QCOMPARE(unidades->currentIndex(), 0);
}

void TTesteAcesso::selecaoConfirmacaoComFalhaMantemDialogo()
{
    TSessaoTeste sessao;
    sessao.Sessao()->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QStringLiteral("PC-01"));
    // The first confirmation is refused and the second accepted, so one open form goes through
    // both outcomes.
    sessao.Servidor().RotearSequencia(
        "PUT", "/v1/auth/contexto",
        {ErroAPI(403, "SEM_ACESSO", "Sem acesso \xc3\xa0 unidade."),
         TRespostaRoteirizada::Json(200, "{\"id_empresa\":2,\"id_unidade\":21}")});
    TSelecaoEmpresaUnidadeOpcoes opcoes;
    opcoes.Empresas = {
        Empresa(1, true, {Unidade(11, QStringLiteral("001"), QStringLiteral("A"))}),
        Empresa(2, false, {Unidade(21, QStringLiteral("001"), QStringLiteral("C"))}),
    };
    std::unique_ptr<TSelecaoEmpresaUnidadeForm> d(CriarFormulario<TSelecaoEmpresaUnidadeForm>());
    d->DefinirContextosAcesso(opcoes);
    d->show();
    auto *empresas = Controle<TCampoLista>(d.get(), "cboEmpresa");
    // Picks the company that is not the default, so the final context must come from the user's
    // choice and not from the preselection.
    empresas->setCurrentIndex(1);
    // Focus starts on the company so that the move to the unit list after the refusal can be seen.
    empresas->setFocus();
    Controle<TBotao>(d.get(), "btnConfirmar")->click();

    QCOMPARE(Texto(d.get(), "lblStatus"), MensagemComSuporte(QStringLiteral("Sem acesso à unidade.")));
    VerificarStatusInteiro(d.get());
    QCOMPARE(d->focusWidget(), Controle<QWidget>(d.get(), "cboUnidadeOperacional"));
    VerificarUtilizavel(d.get(), {"cboEmpresa", "cboUnidadeOperacional", "btnConfirmar", "btnCancelar"});
    // A refused selection must leave the session without a company, not with the one that was
    // tried.
    QCOMPARE(sessao.Sessao()->IdEmpresa(), 0);

    Controle<TBotao>(d.get(), "btnConfirmar")->click();
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Accepted));
    // The message of the failed attempt has to be gone once the second one succeeds.
    QCOMPARE(Texto(d.get(), "lblStatus"), QString());
    const auto selecoes = sessao.Requisicoes("PUT", "/v1/auth/contexto");
    QCOMPARE(selecoes.size(), 2);
    QCOMPARE(selecoes.at(1).Corpo, QByteArray("{\"id_empresa\":2,\"id_unidade\":21}"));
    QCOMPARE(sessao.Sessao()->IdEmpresa(), 2);
    // The accepted answer holds the two ids alone, so the name has to come from the options handed
    // to the form.
    QCOMPARE(sessao.Sessao()->NomeEmpresa(), QStringLiteral("Empresa 2"));
}

void TTesteAcesso::selecaoEmpresaSemUnidades()
{
    TSessaoTeste sessao;
    sessao.Sessao()->Autenticar(QStringLiteral("maria"), QStringLiteral("s3nha"), QStringLiteral("PC-01"));
    // One company without units is neither the single choice that skips the dialog nor the empty
    // list that raises an exception: the dialog opens. The empty display name must again give way
    // to the legal name.
    sessao.Servidor().Rotear(
        "GET", "/v1/auth/contextos",
        TRespostaRoteirizada::Json(200, "{\"empresas\":[{\"id\":3,\"nome_legal\":\"Mercado Bom Preco LTDA\","
                                        "\"nome_exibicao\":\"\",\"empresa_padrao\":true,\"unidades\":[]}]}"));
    TDialogosRoteirizadosInstalados dialogos;
    dialogos->ResponderModal([](QDialog *ADialogo) {
        return Conduzir(ADialogo, [](QDialog *d) {
            QCOMPARE(Itens(Controle<TCampoLista>(d, "cboEmpresa")),
                     QStringList{QStringLiteral("Mercado Bom Preco LTDA")});
            auto *unidades = Controle<TCampoLista>(d, "cboUnidadeOperacional");
            QCOMPARE(unidades->count(), 0);
            // Confirming without a unit is refused in the dialog with a message and the focus on
            // the unit list. No request may follow, as the count at the end shows.
            Controle<TBotao>(d, "btnConfirmar")->click();
            QCOMPARE(Texto(d, "lblStatus"), QStringLiteral("Selecione a unidade operacional."));
            QCOMPARE(d->focusWidget(), unidades);
            // The script closes the dialog itself, through the path where Esc presses Cancelar, so
            // the function must report that nothing was selected.
            QTest::keyClick(unidades, Qt::Key_Escape);
        });
    });

    QVERIFY(!TSelecaoEmpresaUnidadeForm::SelecionarContextoAcesso());
    QCOMPARE(dialogos->ChamadasDoTipo(TTipoChamadaDialogo::tcModal).size(), 1);
    QCOMPARE(sessao.Requisicoes("PUT", "/v1/auth/contexto").size(), 0);
}

QUELVORA_TESTE_MAIN(tst_acesso, TTesteAcesso)

} // namespace tst_acesso

#include "tst_acesso.moc"
