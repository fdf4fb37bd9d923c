#pragma once

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/dialogos.h"
#include "framework/ui/form_base.h"
#include "framework/ui/form_base_documento.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/pesquisa_tipos.h"
#include "framework/ui/regua.h"
#include "framework/ui/validacao.h"
#include "sales/venda_exibicao.h"

#include <QCheckBox>
#include <QColor>
#include <QDate>
#include <QLabel>
#include <QScopedValueRollback>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// "Finalizar" of a document over a finished sale, in its own words: shown for a stored document in
// SituacaoPendente, enabled with the right Direito while the sale has no impediment, its hint DicaSemDireito
// without the right, else the impediment, else Dica; Pergunta asked first ("%d": the document's number, then
// the sale's), Finalizar the call, Informacao what is told once it is done.
template<class TRegistro>
struct TFinalizacaoVendaFinalizada
{
    QString SituacaoPendente;
    QString Direito;
    QString DicaSemDireito;
    QString Dica;
    QString Pergunta;
    std::function<TRegistro(const TRegistro &)> Finalizar;
    std::function<QString(const TRegistro &)> Informacao;
};

// The history's words: a document not yet stored, its creation and its finishing ("... por %s em %s.").
struct TTextosHistoricoVendaFinalizada
{
    QString NaoGravado;
    QString Criacao;
    QString Finalizacao;
};

// What the pages of the documents made over a finished sale (its pick-ups, its reversal) build alike on the
// document kit: the list's creation dates (each sent only when its box is checked), the data section's
// creation time and sale lookup, the section that shows the sale chosen (TVenda: client, total, when it was
// finished, its items, and the message line: the server's impediment in red, or what the document does),
// the history, the rulers, the checks of the sale chosen, the document shown or cleared (its creation, the
// page's own fields, the history), and "Finalizar", whose refusal reads the document again before the
// warning.
template<class TRegistro, class TLinha, class TVenda>
class TfrmDocumentoVendaFinalizada : public TfrmDocumento<TRegistro, TLinha>
{
public:
    using TfrmDocumento<TRegistro, TLinha>::TfrmDocumento;

    // The sale chosen, as the server describes it for this document.
    const TVenda &Venda() const { return FVenda; }

    void btnFinalizarClick() { FinalizarDocumento(); }

    TCampoMarcacao *chkDataInicial = nullptr;
    TCampoData *dtpDataInicial = nullptr;
    TCampoMarcacao *chkDataFinal = nullptr;
    TCampoData *dtpDataFinal = nullptr;

    TSecaoEdicao FSecaoDados;
    TCampoTexto *edtCriadoEm = nullptr;
    TPesquisaFrame *fraVenda = nullptr;
    TSecaoEdicao FSecaoVenda;
    TCampoTexto *edtVendaCliente = nullptr;
    TCampoTexto *edtVendaTotal = nullptr;
    TCampoTexto *edtVendaFinalizadaEm = nullptr;
    TCampoTexto *edtVendaItens = nullptr;
    QLabel *lblImpedimento = nullptr;
    TSecaoEdicao FSecaoHistorico;
    TCampoTextoLongo *memAuditoria = nullptr;

    TBotao *btnFinalizar = nullptr;

protected:
    // The query strip, 220 high: the search and situation, then on a second row the creation dates from
    // AXDatas ("ARotuloDe" and "Até"), the first one 30 days back, both unchecked; the status line under
    // them.
    const TFiltrosCadastro &CriarFiltrosComDatas(const QString &ARotuloPesquisa, const QString &ATextoStatus,
                                                 const QStringList &ASituacoes, const QString &ARotuloDe,
                                                 int AXDatas)
    {
        const TFiltrosCadastro &filtros =
            this->CriarFiltrosCadastro(ARotuloPesquisa, ATextoStatus, 0, true, ASituacoes);
        TPainelSuperficie *p = this->PainelFiltros();
        p->resize(848, 220);
        // Each date's box is its caption: a date is sent only when its box is checked.
        chkDataInicial = Nomeado(new TCampoMarcacao(ARotuloDe, p), "chkDataInicial");
        chkDataInicial->setGeometry(AXDatas, 88, 182, 26);
        dtpDataInicial = NomeadoEm(new TCampoData(p), "dtpDataInicial", AXDatas, 117, 182, 40);
        chkDataFinal = Nomeado(new TCampoMarcacao(QStringLiteral("Até"), p), "chkDataFinal");
        chkDataFinal->setGeometry(AXDatas + 206, 88, 182, 26);
        dtpDataFinal = NomeadoEm(new TCampoData(p), "dtpDataFinal", AXDatas + 206, 117, 182, 40);
        const QDate hoje = AgoraDocumento().date();
        dtpDataInicial->setDate(hoje.addDays(-30));
        dtpDataFinal->setDate(hoje);
        for (TCampoMarcacao *caixa : {chkDataInicial, chkDataFinal})
            QObject::connect(caixa, &QCheckBox::toggled, this, [this] { AtualizarDatasConsulta(); });
        AtualizarDatasConsulta();
        filtros.lblStatusConsulta->setGeometry(24, 164, 800, 22);
        return filtros;
    }
    // The dates checked, into the list's filter (unchecked: none).
    template<class TFiltro>
    void AplicarDatasConsulta(TFiltro &AFiltro) const
    {
        if (chkDataInicial->isChecked())
            AFiltro.DataInicial = dtpDataInicial->date();
        if (chkDataFinal->isChecked())
            AFiltro.DataFinal = dtpDataFinal->date();
    }

    // The data section ATitulo, AAltura high: "ARotuloCriado" and the sale lookup "ARotuloVenda" over
    // AFonte on its first row. A sale chosen by the person is read by AObterVenda (false: none) under the
    // busy state and goes to MostrarVendaEscolhida. The page adds its own fields from the second row (y 76).
    void CriarSecaoDadosVenda(const QString &ATitulo, int AAltura, const QString &ARotuloCriado,
                              const QString &ARotuloVenda, std::shared_ptr<IFontePesquisa> AFonte,
                              const TConfiguracaoPesquisa &AConfiguracao,
                              std::function<bool(qint64, TVenda &)> AObterVenda)
    {
        FSecaoDados = this->CriarSecaoEdicao(QStringLiteral("SecaoDados"), ATitulo, AAltura);
        TPainelSuperficie *c = FSecaoDados.Conteudo;
        RotuloEm(c, "lblCriadoEm", ARotuloCriado, 24, 8, 182);
        edtCriadoEm = NomeadoEm(new TCampoTexto(c), "edtCriadoEm", 24, 32, 182);
        edtCriadoEm->setReadOnly(true);
        edtCriadoEm->setFocusPolicy(Qt::NoFocus);
        RotuloEm(c, "lblVenda", ARotuloVenda, 230, 8, 594);
        fraVenda = NomeadoEm(new TPesquisaFrame(c), "fraVenda", 230, 32, 594);
        fraVenda->Configurar(std::move(AFonte), AConfiguracao);
        FObterVenda = std::move(AObterVenda);
        QObject::connect(fraVenda, &TPesquisaFrame::OnChange, this, [this] { VendaAlterada(); });
    }
    // The sale the person chose (an empty one for none or one that could not be read).
    virtual void MostrarVendaEscolhida(const TVenda &AVenda) = 0;

    // The section ATitulo that shows the sale chosen: client, total, when it was finished, "ARotuloItens",
    // and the message line beside the items.
    void CriarSecaoVenda(const QString &ATitulo, const QString &ARotuloItens)
    {
        FSecaoVenda = this->CriarSecaoEdicao(QStringLiteral("SecaoVenda"), ATitulo, 152);
        TPainelSuperficie *c = FSecaoVenda.Conteudo;
        const auto campo = [c](const char *ARotulo, const char *ANome, const QString &ATexto, int AX, int AY,
                               int ALargura) {
            RotuloEm(c, ARotulo, ATexto, AX, AY, ALargura);
            auto *edt = NomeadoEm(new TCampoTexto(c), ANome, AX, AY + 24, ALargura);
            edt->setReadOnly(true);
            edt->setFocusPolicy(Qt::NoFocus);
            return edt;
        };
        edtVendaCliente = campo("lblVendaCliente", "edtVendaCliente", QStringLiteral("Cliente"), 24, 8, 388);
        edtVendaTotal = campo("lblVendaTotal", "edtVendaTotal", QStringLiteral("Total"), 436, 8, 182);
        edtVendaFinalizadaEm = campo("lblVendaFinalizadaEm", "edtVendaFinalizadaEm",
                                     QStringLiteral("Finalizada em"), 642, 8, 182);
        edtVendaItens = campo("lblVendaItens", "edtVendaItens", ARotuloItens, 24, 76, 182);
        lblImpedimento = Nomeado(new QLabel(QStringLiteral("-"), c), "lblImpedimento");
        lblImpedimento->setWordWrap(true);
        lblImpedimento->setGeometry(230, 76, 594, 66);
    }

    // "Histórico", its whole body the read-only history, in ATextos' words.
    void CriarSecaoHistorico(TTextosHistoricoVendaFinalizada ATextos)
    {
        FTextosHistorico = std::move(ATextos);
        FSecaoHistorico =
            this->CriarSecaoEdicao(QStringLiteral("SecaoHistorico"), QStringLiteral("Histórico"), 120);
        memAuditoria = this->CriarMemoAuditoria(FSecaoHistorico);
    }

    // "Finalizar" in the footer, as AFinalizacao says; its state asked whenever the footer is.
    void DeclararFinalizar(TFinalizacaoVendaFinalizada<TRegistro> AFinalizacao)
    {
        FFinalizacao = std::move(AFinalizacao);
        TAcaoDocumento finalizar{"btnFinalizar",       QStringLiteral("Finalizar"),     QString(), {}, {},
                                 FFinalizacao.Direito, [this] { FinalizarDocumento(); }};
        finalizar.Estado = [this] { return EstadoFinalizar(); };
        btnFinalizar = this->DeclararAcao(finalizar);
    }

    // The sale's checks before a save: one chosen (else AEscolha), and no impediment (else AImpedida).
    void RegrasVendaEscolhida(const QString &AEscolha, const QString &AImpedida)
    {
        this->Validacao()->Regra(fraVenda, AEscolha, [this] { return fraVenda->ItemSelecionado().Id > 0; });
        this->Validacao()->Regra(fraVenda, AImpedida, [this] { return Trim(FVenda.Impedimento).isEmpty(); });
    }

    // The rulers of the query strip, the data section and the sale's.
    void AoCriar() override
    {
        TfrmDocumento<TRegistro, TLinha>::AoCriar();
        CriarRegua(this->PainelFiltros());
        CriarRegua(FSecaoDados.Conteudo);
        CriarRegua(FSecaoVenda.Conteudo);
    }

    // A read-only card locks the sale lookup; a page locks its own fields before it calls this.
    void AplicarSomenteLeitura(bool ASomenteLeitura) override
    {
        fraVenda->setEnabled(!ASomenteLeitura);
        TfrmDocumento<TRegistro, TLinha>::AplicarSomenteLeitura(ASomenteLeitura);
    }

    // A stored document shown: its creation, the page's own fields and the history, none of it taken as the
    // person's choice of a sale.
    void MostrarRegistro(const TRegistro &ARegistro) override
    {
        const QScopedValueRollback<bool> preenchendo(FPreenchendo, true);
        FDocumentoAtual = ARegistro;
        edtCriadoEm->setText(FormatarDataHoraLocal(ARegistro.CriadoEmUtc));
        MostrarCamposDaPagina(ARegistro);
        MostrarHistorico();
    }
    // No document: the same steps emptied.
    void LimparEditores() override
    {
        const QScopedValueRollback<bool> preenchendo(FPreenchendo, true);
        FDocumentoAtual = TRegistro();
        edtCriadoEm->clear();
        LimparCamposDaPagina();
        MostrarHistorico();
    }
    // The page's own fields of ARegistro (FDocumentoAtual already is it); cleared, those of an empty document
    // unless the page clears them otherwise.
    virtual void MostrarCamposDaPagina(const TRegistro &ARegistro) = 0;
    virtual void LimparCamposDaPagina() { MostrarCamposDaPagina(TRegistro()); }

    // The strip grows to hold the dates, with Pesquisar level with them (once the page is laid out).
    void MontarFiltrosComDatas()
    {
        this->pnlTopoConsulta->setFixedHeight(220);
        this->btnPesquisar->move(this->btnPesquisar->x(), 125);
    }

    // The sale's fields: none (empty) or its client, total, finishing time and items.
    void MostrarCamposVenda(bool AVendaEscolhida, const QString &ACliente, const QString &ATotal,
                            const QDateTime &AFinalizadaEm, int AItens)
    {
        if (!AVendaEscolhida) {
            for (TCampoTexto *campo : {edtVendaCliente, edtVendaTotal, edtVendaFinalizadaEm, edtVendaItens})
                campo->clear();
            return;
        }
        edtVendaCliente->setText(NomeClienteVenda(ACliente));
        edtVendaTotal->setText(ATotal);
        edtVendaFinalizadaEm->setText(FormatarDataHoraLocal(AFinalizadaEm));
        edtVendaItens->setText(QString::number(AItens));
    }
    void DefinirMensagemVenda(const QString &ATexto, const QColor &ACor)
    {
        lblImpedimento->setText(ATexto);
        lblImpedimento->setStyleSheet(QStringLiteral("color: %1;").arg(ACor.name()));
    }

    // The document shown (an empty one while none is) and the sale chosen.
    TRegistro FDocumentoAtual;
    TVenda FVenda;
    // Set while the page fills its own editors, so that a sale shown is not taken as the person's choice.
    bool FPreenchendo = false;

private:
    void AtualizarDatasConsulta()
    {
        dtpDataInicial->setEnabled(chkDataInicial->isChecked());
        dtpDataFinal->setEnabled(chkDataFinal->isChecked());
    }

    void VendaAlterada()
    {
        if (FPreenchendo)
            return;
        const qint64 id = fraVenda->ItemSelecionado().Id;
        TVenda venda;
        if (id > 0) {
            const typename TfrmDocumento<TRegistro, TLinha>::TProcessamento processamento(*this);
            if (!FObterVenda(id, venda))
                venda = TVenda();
        }
        MostrarVendaEscolhida(venda);
    }

    // The history: the creation, the finishing when finished, the version; for a document not yet stored,
    // the words that say so.
    void MostrarHistorico()
    {
        const TRegistro &documento = FDocumentoAtual;
        memAuditoria->DefinirTexto(TextoHistoricoVenda(
            documento, FTextosHistorico.NaoGravado, FTextosHistorico.Criacao, [&](QStringList &ALinhas) {
                AnexarEventoHistorico(ALinhas, FTextosHistorico.Finalizacao, documento.NomeUsuarioFinalizacao,
                                      documento.FinalizadoEmUtc);
            }));
    }

    TEstadoAcaoDocumento EstadoFinalizar() const
    {
        TEstadoAcaoDocumento estado;
        const TRegistro *mostrado = this->RegistroMostrado();
        estado.Visivel = mostrado && MesmoTextoASCII(mostrado->Situacao, FFinalizacao.SituacaoPendente);
        const bool direito = this->DireitoConcedidoPagina(FFinalizacao.Direito);
        const QString impedimento = Trim(FVenda.Impedimento);
        estado.Habilitada = estado.Visivel && direito && impedimento.isEmpty();
        estado.Legenda = QStringLiteral("Finalizar");
        estado.Dica = !direito                 ? FFinalizacao.DicaSemDireito
                      : !impedimento.isEmpty() ? impedimento
                                               : FFinalizacao.Dica;
        return estado;
    }

    void FinalizarDocumento()
    {
        const TRegistro *mostrado = this->RegistroMostrado();
        if (!mostrado || !EstadoFinalizar().Habilitada || this->Processando())
            return;
        std::optional<TRegistro> finalizado;
        this->ExecutarAcaoDocumento(
            btnFinalizar, Formatar(FFinalizacao.Pergunta, mostrado->Numero, mostrado->Venda.NumeroVenda),
            [this, &finalizado](const TRegistro &ADocumento, bool) {
                finalizado = FFinalizacao.Finalizar(ADocumento);
                return *finalizado;
            },
            QString(), {}, true);
        if (finalizado)
            MostrarInformacao(this, FFinalizacao.Informacao(*finalizado));
    }

    std::function<bool(qint64, TVenda &)> FObterVenda;
    TTextosHistoricoVendaFinalizada FTextosHistorico;
    TFinalizacaoVendaFinalizada<TRegistro> FFinalizacao;
};
