#pragma once

#include "shell/menu_flutuante_form.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <set>

class QWidget;

enum TMenuUsuarioAcao
{
    muAlterarSenha,
    muBloquearTela,
    muEncerrarSessao
};

using TMenuUsuarioAcoes = std::set<TMenuUsuarioAcao>;

// The menu that drops down under the user's name: who is logged in, where, and the actions on the session.
// The chosen action is delivered once, through the event queue, after the pop-up has gone, so it never runs
// inside the pop-up's own events; closing the pop-up any other way delivers nothing.
class TMenuUsuario final : public QObject
{
    Q_OBJECT

public:
    explicit TMenuUsuario(QObject *AOwner = nullptr);
    ~TMenuUsuario() override;

    // Opens the menu under AOrigem (right edges aligned). Does nothing while it is open, within a moment of
    // its closing (the click that closed it must not reopen it), or without an origin.
    void Exibir(QWidget *AOrigem, const QString &ANome, const QString &APerfil, const QString &AUnidade);

    // All three unless the host leaves some out.
    TMenuUsuarioAcoes AcoesDisponiveis() const { return FAcoesDisponiveis; }
    void DefinirAcoesDisponiveis(const TMenuUsuarioAcoes &AValor) { FAcoesDisponiveis = AValor; }

    // The open pop-up, or null.
    TMenuFlutuanteForm *Flutuante() const { return FFlutuante; }

    static constexpr int LarguraFlutuante = 300;

signals:
    void OnAcao(TMenuUsuarioAcao AAcao);

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

private:
    QWidget *AdicionarTexto(QWidget *AConteudo, int AAltura, const QString &ATexto, int ATamanhoFonte,
                            bool ANegrito, const QColor &ACor);
    void AdicionarSeparador(QWidget *AConteudo);
    void AdicionarAcao(QWidget *AConteudo, TMenuUsuarioAcao AAcao, const QString &ATexto, const QColor &ACor);
    void EscolherAcao(TMenuUsuarioAcao AAcao);
    void FlutuanteFechado(TMenuFlutuanteForm *AFlutuante);
    void DispararAcao(TMenuUsuarioAcao AAcao);

    TMenuUsuarioAcao FAcao = muAlterarSenha;
    TMenuUsuarioAcoes FAcoesDisponiveis{muAlterarSenha, muBloquearTela, muEncerrarSessao};
    bool FAcaoEscolhida = false;
    std::optional<qint64> FFechadoEm;
    QPointer<TMenuFlutuanteForm> FFlutuante;
    int FProximoTopo = 0;
};
