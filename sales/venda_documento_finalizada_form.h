#pragma once

#include "framework/base/formatar.h"
#include "framework/base/texto.h"
#include "framework/domain/instante_utc.h"
#include "framework/ui/botao.h"
#include "framework/ui/campo.h"
#include "framework/ui/form_base.h"
#include "framework/ui/form_base_documento.h"
#include "framework/ui/painel.h"
#include "framework/ui/pesquisa_frame.h"
#include "framework/ui/pesquisa_tipos.h"
#include "sales/venda_exibicao.h"

#include <QCheckBox>
#include <QColor>
#include <QDate>
#include <QLabel>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// What the pages of the documents made over a finished sale (its pick-ups, its reversal) build alike on the
// document kit: the list's creation dates (each sent only when its box is checked), the data section's
// creation time and sale lookup, the section that shows the sale chosen (client, total, when it was finished,
// its items, and the message line: the server's impediment in red, or what the document does), the history,
// and "Finalizar", enabled with its right while the sale has no impediment, whose refusal reads the document
// again before the warning.
template<class TRegistro, class TLinha>
class TfrmDocumentoVendaFinalizada : public TfrmDocumento<TRegistro, TLinha>
{
public:
    using TfrmDocumento<TRegistro, TLinha>::TfrmDocumento;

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
    // AFonte on its first row; AAoTrocarVenda runs whenever the lookup changes. The page adds its own fields
    // from the second row (y 76).
    void CriarSecaoDadosVenda(const QString &ATitulo, int AAltura, const QString &ARotuloCriado,
                              const QString &ARotuloVenda, std::shared_ptr<IFontePesquisa> AFonte,
                              const TConfiguracaoPesquisa &AConfiguracao,
                              std::function<void()> AAoTrocarVenda)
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
        QObject::connect(fraVenda, &TPesquisaFrame::OnChange, this, std::move(AAoTrocarVenda));
    }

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

    // "Histórico", its whole body the read-only history.
    void CriarSecaoHistorico()
    {
        FSecaoHistorico =
            this->CriarSecaoEdicao(QStringLiteral("SecaoHistorico"), QStringLiteral("Histórico"), 120);
        memAuditoria = this->CriarMemoAuditoria(FSecaoHistorico);
    }

    // "Finalizar" in the footer, run by AExecutar; its state asked of AEstado whenever the footer is.
    void DeclararFinalizar(const QString &ADireito, std::function<TEstadoAcaoDocumento()> AEstado,
                           std::function<void()> AExecutar)
    {
        TAcaoDocumento finalizar{"btnFinalizar", QStringLiteral("Finalizar"), QString(), {}, {},
                                 ADireito,       std::move(AExecutar)};
        finalizar.Estado = std::move(AEstado);
        btnFinalizar = this->DeclararAcao(finalizar);
    }
    // Shown for a stored document in ASituacaoPendente; enabled with the right ADireito while the sale has no
    // impediment; its hint: ADicaSemDireito without the right, else the impediment, else ADica.
    TEstadoAcaoDocumento EstadoFinalizar(const QString &ASituacaoPendente, const QString &ADireito,
                                         const QString &AImpedimento, const QString &ADicaSemDireito,
                                         const QString &ADica) const
    {
        TEstadoAcaoDocumento estado;
        const TRegistro *mostrado = this->RegistroMostrado();
        estado.Visivel = mostrado && MesmoTextoASCII(mostrado->Situacao, ASituacaoPendente);
        const bool direito = this->DireitoConcedidoPagina(ADireito);
        const QString impedimento = Trim(AImpedimento);
        estado.Habilitada = estado.Visivel && direito && impedimento.isEmpty();
        estado.Legenda = QStringLiteral("Finalizar");
        estado.Dica = !direito ? ADicaSemDireito : !impedimento.isEmpty() ? impedimento : ADica;
        return estado;
    }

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

    // The history: ACriacao ("Criado por %s em %s."), AFinalizacao when finished, the version; ANaoGravado
    // for a document not yet stored.
    void MostrarHistoricoDocumento(const TRegistro &ARegistro, const QString &ANaoGravado,
                                   const QString &ACriacao, const QString &AFinalizacao)
    {
        memAuditoria->setPlainText(
            TextoHistoricoVenda(ARegistro, ANaoGravado, ACriacao, [&](QStringList &ALinhas) {
                AnexarEventoHistorico(ALinhas, AFinalizacao, ARegistro.NomeUsuarioFinalizacao,
                                      ARegistro.FinalizadoEmUtc);
            }));
    }

private:
    void AtualizarDatasConsulta()
    {
        dtpDataInicial->setEnabled(chkDataInicial->isChecked());
        dtpDataFinal->setEnabled(chkDataFinal->isChecked());
    }
};
