#pragma once

#include <QColor>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;
class TBotao;
class TPainelSuperficie;

// The query card's controls that the styling works on, by role.
struct TConsultaVisualControles
{
    QWidget *Area = nullptr; // the query card
    TPainelSuperficie *Topo = nullptr;
    TPainelSuperficie *Filtros = nullptr;
    TPainelSuperficie *Pesquisa = nullptr;
    TPainelSuperficie *Conteudo = nullptr;
    TPainelSuperficie *Paginacao = nullptr;
    TPainelSuperficie *Rodape = nullptr;
    QLabel *Pagina = nullptr;
    TBotao *Pesquisar = nullptr;
    TBotao *Novo = nullptr;
    TBotao *Abrir = nullptr;
    TBotao *Excluir = nullptr;
    TBotao *Fechar = nullptr;
    TBotao *Anterior = nullptr;
    TBotao *Proximo = nullptr;
};

// Restyles a CRUD page's query card (title, record count, selection summary, compact pager) and switches the
// shared footer between its query look and its design look.
//
// The card's labels are laid out again whenever the card changes: an event filter on the card, the pager and
// the header (whose sizes Qt's layouts settle after the card's own resize) does it, and is removed when this
// object dies. Lengths are Qt logical pixels, which Qt already scales per screen, so
// the saved design lengths come back unscaled.
class TConsultaVisual final : public QObject
{
    Q_OBJECT

public:
    TConsultaVisual(QObject *AOwner, const TConsultaVisualControles &AControles, const QString &ATitulo,
                    const QString &ANomeRegistros);
    ~TConsultaVisual() override;

    void AtualizarResumo(int AQuantidade, const QString &ASelecao);
    void AtivarRodape(bool AAtivar);

    bool RodapeAtivo() const { return FRodapeAtivo; }
    QLabel *Titulo() const { return FTitulo; }
    QLabel *Contagem() const { return FContagem; }
    QLabel *Selecao() const { return FSelecao; }
    TPainelSuperficie *Cabecalho() const { return FCabecalho; }

protected:
    bool eventFilter(QObject *AObjeto, QEvent *AEvento) override;

private:
    struct TBotaoSalvo
    {
        QPointer<TBotao> Botao;
        QColor CorFundo;
        QColor CorTexto;
        int Raio = 0;
        bool Plano = false;
    };

    void Posicionar();
    TBotaoSalvo Salvar(TBotao *ABotao) const;

    TConsultaVisualControles FControles;
    QList<QPointer<QWidget>> FObservados;
    QLabel *FContagem = nullptr;
    QLabel *FSelecao = nullptr;
    QLabel *FTitulo = nullptr;
    TPainelSuperficie *FCabecalho = nullptr;
    QString FNomeRegistros;
    bool FPosicionando = false;
    bool FRodapeAtivo = false;
    QPointer<QWidget> FFormulario;
    QColor FCorFormulario;
    QColor FCorRodape;
    QColor FCorFundoRodape;
    int FRaioRodape = 0;
    QMargins FMargensRodape;
    QMargins FPaddingRodape;
    // The buttons' left margin is the footer layout's spacing here.
    int FEspacoBotoesRodape = 0;
    TBotaoSalvo FBotoes[4];
};
