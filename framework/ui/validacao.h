#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

// Declarative field validation. A form registers its rules once; validating evaluates them all and marks each
// failed control with an error icon beside it whose tooltip lists that control's messages. Validar itself
// never moves the focus and never opens a dialog: the form that validates puts the focus on the first refused
// control (TfrmFormBase::ValidarCampos). Everything here runs on the GUI thread.

// True means valid or, as a condition, applicable. Rule functions must not raise: an exception leaves
// Validar() as it is.
using TValidacaoFuncao = std::function<bool()>;

class TValidacaoRegra final
{
public:
    TValidacaoRegra(QWidget *AControle, const QString &AMensagem, TValidacaoFuncao AFuncao);

    // The rule is evaluated only while ACondicao returns true; a later call replaces the condition.
    TValidacaoRegra &Quando(TValidacaoFuncao ACondicao);

    QWidget *Controle() const { return FControle; }
    const QString &Mensagem() const { return FMensagem; }

private:
    friend class TValidacao;

    TValidacaoFuncao FCondicao;
    QWidget *FControle = nullptr; // not owned; the validation drops the rule when the control dies
    TValidacaoFuncao FFuncao;
    QString FMensagem;
};

class TValidacaoFalha final
{
public:
    explicit TValidacaoFalha(QWidget *AControle);

    // A text the failure already holds is not added again.
    void AdicionarMensagem(const QString &AMensagem);
    // AMensagem alone, whatever the rules said.
    void SubstituirMensagens(const QString &AMensagem);

    QWidget *Controle() const { return FControle; }
    // The distinct messages in order of failure, one per line (CR LF).
    QString Mensagem() const;

private:
    QWidget *FControle = nullptr;
    QStringList FMensagens;
};

// The error icon beside a control: 16 x 16, 4 pixels right of the control, centred on its height. It lives on
// the control's parent (a control without a parent gets an indicator that is never shown) and follows the
// control when a layout moves or resizes it, so it stays beside the control.
//
// A mark nobody sees refuses a field in silence: where the spot beside the control lies outside what the
// parent and its ancestors show (a field that fills its panel, a panel clipped by a scroll area), the icon
// goes inside the control instead, 4 pixels from the right edge of its text area (left of a list's or a
// date's button, of a scroll bar), and a text field keeps its text clear of the icon while it is there.
class TValidacaoIndicadorErro final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Tamanho = 16;
    static constexpr int Distancia = 4;

    explicit TValidacaoIndicadorErro(QWidget *AControle);
    ~TValidacaoIndicadorErro() override;

    // The tooltip becomes AMensagem; the icon is placed again, shown, brought to the front and repainted.
    void Atualizar(const QString &AMensagem);

    // Null once the control is gone.
    QWidget *Controle() const { return FControle.data(); }

protected:
    void paintEvent(QPaintEvent *AEvento) override;
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

private:
    friend class TValidacao;

    void Posicionar();
    // Watches the parent's size too: a parent that shrinks under a control of fixed size may clip the spot
    // beside it.
    void ObservarPai();
    // The text field whose right margin makes room for the icon inside the control: the control itself, or
    // the editor of a list, a number or a date.
    QLineEdit *CampoTexto() const;
    void ReservarMargem(bool AReservar);

    QPointer<QWidget> FControle;
    // Identity of the control, still comparable while the control is being destroyed.
    const QObject *FIdentidadeControle = nullptr;
    QPointer<QWidget> FPaiObservado;
    // The text field's own margins, given back when the icon leaves it.
    QPointer<QLineEdit> FCampoComMargem;
    QMargins FMargensOriginais;
};

class TValidacao final : public QObject
{
    Q_OBJECT

public:
    explicit TValidacao(QObject *AOwner);
    ~TValidacao() override;

    // A null AControle raises EArgumentNilException "AControle", an empty AFuncao "AFuncao". Returns the
    // rule, so a condition can be chained with Quando.
    TValidacaoRegra &Regra(QWidget *AControle, const QString &AMensagem, TValidacaoFuncao AFuncao);
    // Valid when the text, trimmed of blanks and control characters at both ends, is not empty.
    TValidacaoRegra &CampoObrigatorio(QLineEdit *AControle, const QString &AMensagem);
    TValidacaoRegra &CampoObrigatorio(QPlainTextEdit *AControle, const QString &AMensagem);
    // Valid when an item is selected.
    TValidacaoRegra &SelecaoObrigatoria(QComboBox *AControle, const QString &AMensagem);

    bool Validar();
    // Whether every rule of AControle that applies now passes, without marking anything.
    bool ControleAprovado(const QWidget *AControle) const;
    // The control of the last validation's first failure (in rule order) that can take the focus now:
    // visible and enabled; null when none can.
    QWidget *PrimeiroControleRecusado() const;
    // Removes every error icon, from the last to the first.
    void LimparErros();
    // LimparErros, then every rule.
    void LimparRegras();

    const QList<TValidacaoIndicadorErro *> &Indicadores() const { return FIndicadores; }
    int QuantidadeRegras() const { return static_cast<int>(FRegras.size()); }

private:
    void ControleDestruido(QObject *AControle);
    void IndicadorDestruido(QObject *AIndicador);
    void LiberarIndicador(TValidacaoIndicadorErro *AIndicador);
    // A control with rules is watched from its first rule on: whatever changes what it holds (the person, or
    // the program rewriting it) looks at the marks again.
    void ObservarControle(QWidget *AControle);
    // The marks of controls whose rules now pass go; the others stay until the next Validar.
    void ReverMarcas();

    QList<TValidacaoIndicadorErro *> FIndicadores;
    std::vector<std::unique_ptr<TValidacaoRegra>> FRegras;
    // The refused controls of the last validation, in order of first failure.
    QList<QPointer<QWidget>> FRecusados;
    QList<const QObject *> FObservados;
};
