#pragma once

#include "framework/ui/pesquisa_tipos.h"

#include <QWidget>

#include <memory>

class TBotao;
class TCampoTexto;

// The lookup field: a code box that looks a typed code up directly, its description, and a button (or F4)
// that opens the search dialog.
class TPesquisaFrame final : public QWidget
{
    Q_OBJECT

public:
    explicit TPesquisaFrame(QWidget *AOwner = nullptr);

    // Clears the field without OnChange: configuring is not a change the user made.
    void Configurar(std::shared_ptr<IFontePesquisa> AFonte, const TConfiguracaoPesquisa &AConfiguracao);
    void DefinirItem(const TItemPesquisa &AItem);
    // Shows the stored reference AId as the source reads it; an id the source does not find (or 0 and less,
    // not asked) empties the field and answers false. A failure of the source passes on.
    bool DefinirPorId(qint64 AId);
    // Shows the reference AId as a stored record names it, without asking the source
    // (TItemPesquisa::PorId); 0 and less empties the field.
    void DefinirGuardado(qint64 AId, const QString &ADescricao, const QString &AComplemento = QString());
    void Limpar();
    const TItemPesquisa &ItemSelecionado() const { return FItemSelecionado; }

    TCampoTexto *CampoCodigo() const { return edtCodigo; }
    TCampoTexto *CampoDescricao() const { return edtDescricao; }
    // The description as its box draws it: without the focus, a text wider than the box ends in an
    // ellipsis, and the box's tooltip holds it whole.
    QString DescricaoMostrada() const;
    TBotao *BotaoPesquisar() const { return btnPesquisar; }

Q_SIGNALS:
    void OnChange();

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;
    void resizeEvent(QResizeEvent *AEvento) override;

private:
    static constexpr int CLarguraCodigo = 80;

    void AjustarLarguraCodigo();
    void AbrirPesquisa(const QString &APesquisaInicial);
    void MostrarItem(const TItemPesquisa &AItem);
    void LimparCampos();
    void SairDoCodigo();
    void ExigirFonte() const;

    bool FAtualizando = false;
    TConfiguracaoPesquisa FConfiguracao;
    std::shared_ptr<IFontePesquisa> FFonte;
    TItemPesquisa FItemSelecionado;

    QWidget *pnlConteudo = nullptr;
    TCampoTexto *edtCodigo = nullptr;
    TCampoTexto *edtDescricao = nullptr;
    TBotao *btnPesquisar = nullptr;
};
