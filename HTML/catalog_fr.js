// Français.
(function(root) {
'use strict';
var catalog = {
  tag : 'fr',
  name : 'Français',
  messages : {
    'page.title' : 'Configuration Kestrova LQ-5810A',
    'page.noBridge' :
        'Cette page est l\u2019assistant de configuration du programme Launara et ne fonctionne que dans celui-ci.',
    'header.title' : 'Configuration de la caméra',
    'language.label' : 'Langue',
    'steps.label' : 'Étapes de la configuration',
    'steps.search' : 'Recherche',
    'steps.login' : 'Mot de passe',
    'steps.wifi' : 'Wi-Fi',
    'steps.address' : 'Adresse',
    'steps.apply' : 'Appliquer',
    'steps.done' : 'Terminé',

    'common.back' : 'Retour',
    'common.next' : 'Suivant',
    'common.optional' : '(facultatif)',
    'common.sentences' : '{first} {second}',

    'error.noBridge' : 'Cette page ne fonctionne que dans le programme Launara.',
    'error.failed' : 'Le programme n\u2019a pas pu exécuter la demande ({detail}).',
    'error.unexpected' : 'Réponse inattendue du programme (état {status}).',
    'error.unexpectedMessage' : 'Réponse inattendue du programme (état {status}\u00a0: {message}).',
    'error.noAnswer' : 'Le programme n\u2019a pas répondu. Veuillez réessayer.',

    'camera.named' : '\u00ab\u00a0{label}\u00a0\u00bb ({ip})',
    'camera.unnamed' : 'sans nom ({ip})',
    'camera.noName' : '(sans nom)',
    'camera.detail' : 'Adresse {ip}  \u00b7  MAC {mac}',
    'camera.network' : 'Masque {mask}  \u00b7  Passerelle {gateway}',
    'camera.sharesAddress' : 'Une autre caméra de cette liste a la même adresse.',

    'search.title' : 'Rechercher la caméra',
    'search.intro' :
        'Mettez la caméra sous tension, reliez-la au même réseau que cet ordinateur, puis lancez la recherche. Elle dure environ {duration}.',
    'search.legend' : 'Caméras trouvées\u00a0: choisissez celle à configurer',
    'search.emptyTitle' : 'Aucune caméra n\u2019a répondu.',
    'search.emptyCheck' : 'Vérifiez que\u00a0:',
    'search.emptyPower' : 'la caméra est alimentée (son voyant est allumé)\u00a0;',
    'search.emptyCable' : 'son câble réseau est branché aux deux bouts\u00a0;',
    'search.emptyNetwork' :
        'cet ordinateur est sur le même réseau que la caméra (même switch ou même routeur).',
    'search.button' : 'Rechercher les caméras',
    'search.again' : 'Relancer la recherche',
    'search.searching' : 'Recherche en cours\u2026 (environ {duration})',
    'search.failed' : 'La recherche a échoué (état {status}).',
    'search.found' : {
      one : '{count} caméra trouvée.',
      many : '{count} de caméras trouvées.',
      other : '{count} caméras trouvées.',
    },
    'search.chooseFirst' : 'Choisissez d\u2019abord une caméra.',
    'search.reachedInstead' :
        'La connexion atteindrait à sa place la caméra {camera}, listée avant elle avec la même adresse. ' +
            'Configurez d\u2019abord celle-ci (elle recevra une nouvelle adresse), puis relancez la recherche, ou ' +
            'configurez-les ensemble avec \u00ab\u00a0En configurer plusieurs\u2026\u00a0\u00bb.',

    'login.title' : 'Connexion et nouveau mot de passe',
    'login.lead' :
        'Caméra {camera}. Indiquez ses identifiants actuels et le nouveau mot de passe à lui donner.',
    'login.user' : 'Nom d\u2019utilisateur',
    'login.password' : 'Mot de passe actuel',
    'login.newPassword' : 'Nouveau mot de passe',
    'login.newPasswordHint' :
        '{max} caractères au plus\u00a0; les lettres hors A\u2013Z comptent pour 2 ou plus.',
    'login.newPassword2' : 'Confirmer le mot de passe',
    'login.keep' : 'Conserver le nouveau mot de passe',
    'login.submit' : 'Changer le mot de passe',
    'login.changedBefore' :
        'Le mot de passe a été changé. Pour le changer encore, indiquez le nouveau comme ' +
            'mot de passe actuel.',
    'login.noUser' : 'Indiquez le nom d\u2019utilisateur.',
    'login.working' : 'Connexion et changement du mot de passe\u2026',
    'login.refused' : 'La caméra a refusé ce nom d\u2019utilisateur ou ce mot de passe.',
    'login.noAnswer' :
        'La caméra n\u2019a pas répondu à l\u2019adresse {ip}. Elle a peut-être quitté le ' +
            'réseau ou changé d\u2019adresse\u00a0: revenez en arrière et relancez la recherche.',
    'login.busy' :
        'La caméra est occupée par d\u2019autres connexions et n\u2019a pas accepté la connexion ' +
            'pour l\u2019instant. Patientez un moment, puis réessayez.',
    'login.tooLong' : 'La caméra accepte au plus {max}\u00a0octets\u00a0; ce mot de passe est plus long.',
    'login.notTaken' :
        'La connexion a réussi, mais la caméra n\u2019a pas accepté le nouveau mot de passe\u00a0: elle n\u2019a pas de compte à ce nom (attention aux majuscules), ou elle a refusé le changement.',

    'password.empty' : 'Choisissez un nouveau mot de passe.',
    'password.tooLongChars' : 'Trop long\u00a0: {count}\u00a0caractères, la caméra en accepte au plus {max}.',
    'password.tooLongBytes' :
        'Trop long\u00a0: {count}\u00a0octets, la caméra en accepte au plus {max} (les lettres hors A\u2013Z comptent pour 2 ou plus).',
    'password.mismatch' : 'Les deux nouveaux mots de passe ne sont pas identiques.',

    'wifi.title' : 'Choisir le réseau Wi-Fi',
    'wifi.lead' :
        'Réseaux détectés par la caméra {camera}. Pour une caméra uniquement filaire, passez cette étape.',
    'wifi.legend' : 'Réseaux',
    'wifi.refresh' : 'Actualiser la liste',
    'wifi.skip' : 'Sans Wi-Fi',
    'wifi.submit' : 'Utiliser ce réseau',
    'wifi.reading' : 'Recherche des réseaux détectés par la caméra\u2026',
    'wifi.none' :
        'La caméra ne détecte aucun réseau Wi-Fi. Rapprochez-la du point d\u2019accès et actualisez la liste, ou continuez sans Wi-Fi.',
    'wifi.partUnread' : 'Une partie de la liste n\u2019a pas pu être lue.',
    'wifi.loginRefused' :
        'La caméra a refusé la connexion. Revenez en arrière et saisissez à nouveau son mot ' +
            'de passe.',
    'wifi.listUnread' :
        'Impossible de lire la liste de la caméra\u00a0: elle n\u2019a pas répondu, ou elle n\u2019est plus listée à l\u2019adresse {ip}. Actualisez la liste, ou continuez sans Wi-Fi.',
    'wifi.busy' :
        'La caméra est occupée par d\u2019autres connexions et n\u2019a pas accepté la connexion pour lire sa liste. Patientez un moment, puis actualisez la liste.',
    'wifi.noName' : '(réseau sans nom)',
    'wifi.detail' : '{security}  \u00b7  {rule}',
    'wifi.security.0' : 'Ouvert',
    'wifi.security.1' : 'WEP',
    'wifi.security.2' : 'WPA-PSK',
    'wifi.security.3' : 'WPA-Enterprise',
    'wifi.security.4' : 'WPA2-PSK',
    'wifi.security.other' : 'Mode de sécurité {mode}',
    'wifi.keyOf' : 'Clé de \u00ab\u00a0{name}\u00a0\u00bb',
    'wifi.keyOfUnnamed' : 'Clé du réseau sans nom',
    'wifi.chooseOrSkip' : 'Choisissez un réseau, ou continuez sans Wi-Fi.',
    'wifi.checking' : 'Vérification du réseau et de la clé\u2026',
    'wifi.notListed' : 'La liste de la caméra ne contient plus ce réseau. Actualisez la liste.',
    'wifi.keyRefused' : 'La clé ne convient pas à ce réseau\u00a0: {rule}',

    'key.any' : 'Clé de longueur libre, ou aucune.',
    'key.upTo' : 'Clé de {max}\u00a0caractères au plus, ou aucune.',
    'key.range' : 'Clé de {min} à {max}\u00a0caractères.',
    'key.tooShortChars' : {
      one : 'La clé est trop courte\u00a0: {count}\u00a0caractère, il en faut au moins {min}.',
      many : 'La clé est trop courte\u00a0: {count} de caractères, il en faut au moins {min}.',
      other : 'La clé est trop courte\u00a0: {count}\u00a0caractères, il en faut au moins {min}.',
    },
    'key.tooShortBytes' : {
      one : 'La clé est trop courte\u00a0: {count}\u00a0octet, il en faut au moins {min}.',
      many : 'La clé est trop courte\u00a0: {count} d\u2019octets, il en faut au moins {min}.',
      other :
          'La clé est trop courte\u00a0: {count}\u00a0octets (les lettres hors A\u2013Z comptent pour 2 ou ' +
              'plus), il en faut au moins {min}.',
    },
    'key.tooLongChars' : 'La clé est trop longue\u00a0: {count}\u00a0caractères, {max} au plus.',
    'key.tooLongBytes' : 'La clé est trop longue\u00a0: {count}\u00a0octets (les lettres hors A\u2013Z ' +
                             'comptent pour 2 ou plus), {max} au plus.',

    'address.title' : 'Paramètres d\u2019adresse',
    'address.legend' : 'Comment la caméra {camera} obtient son adresse',
    'address.dhcp' : 'Automatiquement, par le réseau (DHCP)',
    'address.fixed' : 'Adresse fixe',
    'address.ip' : 'Adresse',
    'address.mask' : 'Masque de sous-réseau',
    'address.gateway' : 'Passerelle par défaut',
    'address.dns1' : 'Serveur DNS 1',
    'address.dns2' : 'Serveur DNS 2',
    'address.dhcpNote' :
        'La caméra demande au réseau son adresse, son masque, sa passerelle et ses serveurs DNS.',
    'address.submit' : 'Appliquer',
    'address.notDotted' :
        'Saisissez quatre nombres de 0 à 255 séparés par des points, par exemple 192.168.1.64.',
    'address.noIp' : 'Indiquez la nouvelle adresse de la caméra.',
    'address.noMask' : 'Indiquez le masque de sous-réseau.',
    'address.badMask' : 'Ce n\u2019est pas un masque de sous-réseau\u00a0: il faut des uns puis des zéros, ' +
                            'par exemple 255.255.255.0.',
    'address.wholeSubnet' :
        'Cette adresse désigne le sous-réseau entier ou son adresse de diffusion\u00a0; choisissez-en une autre.',
    'address.isComputer' :
        'C\u2019est l\u2019adresse de cet ordinateur\u00a0; la caméra a besoin de la sienne.',
    'address.isGateway' :
        'C\u2019est l\u2019adresse de la passerelle\u00a0; la caméra a besoin de la sienne.',
    'address.loopback' : 'Les adresses commençant par 127 restent à l\u2019intérieur de chaque appareil ' +
                             '(bouclage)\u00a0; choisissez-en une autre.',
    'address.multicast' :
        'Les adresses de 224 à 239 servent aux groupes multicast, pas à une seule caméra\u00a0; ' +
            'choisissez-en une autre.',
    'address.reserved' :
        'Les adresses commençant par 0 ou à partir de 240 sont réservées\u00a0; choisissez-en une ' +
            'autre.',
    'address.linkLocal' :
        'Les adresses commençant par 169.254 sont réservées aux appareils qui n\u2019ont pas ' +
            'obtenu d\u2019adresse\u00a0; choisissez-en une autre.',
    'address.gatewayOutside' :
        'La passerelle doit se trouver dans le sous-réseau de la caméra\u00a0: vérifiez ' +
            'l\u2019adresse et le masque.',

    'apply.title' : 'Application des paramètres',
    'apply.address' : 'Changement d\u2019adresse',
    'apply.found' : 'Caméra retrouvée',
    'apply.written' : 'Paramètres écrits dans la caméra',
    'apply.back' : 'Retour à l\u2019adresse',
    'apply.backWifi' : 'Retour au Wi-Fi',
    'apply.changing' :
        'Changement d\u2019adresse. La caméra est ensuite recherchée à nouveau (environ {duration})\u2026',
    'apply.writing' : 'Écriture des paramètres dans la caméra\u2026',
    'apply.accepted' : 'accepté',
    'apply.refused' : 'refusé',
    'apply.refusedCode' : 'refusé (code d\u2019erreur {code})',
    'apply.refusedNoCode' :
        'La caméra a refusé le changement d\u2019adresse. Vérifiez les paramètres, ou relancez la recherche si la caméra a quitté la liste.',
    'apply.refusedWhy' : 'La caméra a refusé le changement d\u2019adresse\u00a0: {reason}. Vérifiez les ' +
                             'paramètres, ou relancez la recherche si la caméra a quitté la liste.',
    'apply.cameraGone' :
        'La caméra est introuvable\u00a0: aucune caméra avec cette adresse MAC n\u2019a répondu. Vérifiez son alimentation et son câble, puis relancez la recherche.',
    'apply.foundAt' : 'à l\u2019adresse {ip}',
    'apply.notFound' : 'absente de la nouvelle liste',
    'apply.late' :
        'La réponse de la caméra n\u2019est pas arrivée après {duration}. Si une boîte de dialogue est ouverte, fermez-la. Sinon, relancez la recherche pour voir la caméra dans son état actuel.',
    'apply.outcome.loginRefused' :
        'Après le changement d\u2019adresse, la caméra a refusé la connexion\u00a0: ' +
            'les paramètres n\u2019ont pas été écrits. Relancez la recherche pour ' +
            'revenir à l\u2019étape du mot de passe.',
    'apply.outcome.notFound' :
        'La caméra n\u2019a pas été retrouvée après le changement d\u2019adresse\u00a0: ' +
            'les paramètres n\u2019ont pas été écrits. Relancez la recherche pour la ' +
            'trouver à sa nouvelle adresse.',
    'apply.outcome.keyRule' :
        'La clé Wi-Fi acceptée plus tôt ne respecte plus la règle du réseau (la liste ' +
            'de la caméra a changé depuis). Choisissez à nouveau le réseau.',
    'apply.outcome.writeRefused' :
        'La caméra a refusé l\u2019enregistrement des paramètres. Le programme a affiché son code d\u2019erreur dans une boîte de dialogue.',

    'done.title' : 'Caméra configurée',
    'done.close' : 'Fermer',
    'done.another' : 'Configurer une autre caméra',
    'summary.camera' : 'Caméra',
    'summary.mac' : 'MAC',
    'summary.address' : 'Adresse',
    'summary.dhcp' : 'automatique (DHCP)',
    'summary.dhcpNow' : 'automatique (DHCP), actuellement {ip}',
    'summary.reports' : '{ip} (la caméra indique maintenant {found})',
    'summary.maskGateway' : 'Masque, passerelle',
    'summary.maskGatewayValue' : '{mask}, {gateway}',
    'summary.dns' : 'Serveurs DNS',
    'summary.none' : 'aucun',
    'summary.password' : 'Mot de passe',
    'summary.passwordChanged' : 'changé (non affiché)',
    'summary.passwordUnchanged' : 'inchangé',
    'summary.wifi' : 'Wi-Fi',
    'summary.wifiNone' : 'aucun',
    'summary.wifiUnnamed' : 'le réseau sans nom',
    'summary.wifiNotChosen' : 'non choisi pour cette caméra',
    'summary.wifiJoins' : 'La caméra rejoint ce réseau avec la clé indiquée (non affichée).',
    'summary.wifiEarlier' :
        'Le programme envoie le dernier réseau accepté, \u00ab\u00a0{name}\u00a0\u00bb, ' +
            'à chaque changement d\u2019adresse\u00a0: cette caméra l\u2019a donc reçu aussi, ' +
            'avec sa clé, s\u2019il figure dans sa liste.',
    'summary.wifiEmpty' : 'Aucun réseau n\u2019a encore été accepté\u00a0: la caméra a reçu ses paramètres ' +
                              'd\u2019adresse sans partie Wi-Fi.',

    'batch.batchStart' : 'En configurer plusieurs\u2026',
    'batch.cameraNamed' : '\u00ab\u00a0{label}\u00a0\u00bb ({mac})',
    'batch.cameraUnnamed' : '(sans nom) ({mac})',
    'batch.cameraCount' :
        {one : '{count}\u00a0caméra', many : '{count} de caméras', other : '{count}\u00a0caméras'},
    'batch.chooseTitle' : 'Choisir les caméras',
    'batch.chooseLead' :
        'Chaque caméra choisie ici reçoit les mêmes identifiants, le même nouveau mot de passe ' +
            'et le même réseau Wi-Fi, et une adresse à elle. Les caméras qui partagent une ' +
            'adresse se distinguent par leur adresse MAC et leur nom.',
    'batch.chooseLegend' : 'Caméras trouvées',
    'batch.chooseAll' : 'Toutes les caméras',
    'batch.sharesAddress' : {
      one : 'Partage son adresse avec {count} autre caméra de la liste.',
      many : 'Partage son adresse avec {count} d\u2019autres caméras de la liste.',
      other : 'Partage son adresse avec {count} autres caméras de la liste.',
    },
    'batch.chooseNone' : 'Choisissez au moins une caméra.',
    'batch.planTitle' : 'Un plan pour toutes',
    'batch.planLead' : {
      one : 'Pour {count}\u00a0caméra choisie. Aucune caméra n\u2019est modifiée avant que vous ayez vu le ' +
                'plan sous forme de tableau et l\u2019ayez lancé.',
      many :
          'Pour les {count} de caméras choisies. Aucune caméra n\u2019est modifiée avant que vous ayez vu ' +
              'le plan sous forme de tableau et l\u2019ayez lancé.',
      other :
          'Pour les {count} caméras choisies. Aucune caméra n\u2019est modifiée avant que vous ayez vu le ' +
              'plan sous forme de tableau et l\u2019ayez lancé.',
    },
    'batch.loginLegend' : 'Identifiants, les mêmes pour toutes les caméras',
    'batch.wifiLegend' : 'Wi-Fi',
    'batch.wifiNone' : 'Sans Wi-Fi (câble uniquement)',
    'batch.wifiJoin' : 'Rejoindre un réseau',
    'batch.wifiRead' : 'Rechercher les réseaux détectés par les caméras',
    'batch.wifiReading' : 'Recherche des réseaux détectés par une caméra\u2026',
    'batch.wifiReadFirst' : 'Recherchez d\u2019abord les réseaux, puis choisissez-en un.',
    'batch.wifiNoNetworks' : 'La caméra ne détecte aucun réseau Wi-Fi.',
    'batch.wifiLoginRefused' : 'Les caméras ont refusé ce nom d\u2019utilisateur ou ce mot de passe.',
    'batch.wifiNoList' : 'Aucune caméra choisie n\u2019a répondu avec sa liste de réseaux.',
    'batch.wifiChooseOne' :
        'Choisissez l\u2019un des réseaux, ou \u00ab\u00a0Sans Wi-Fi (câble uniquement)\u00a0\u00bb.',
    'batch.wifiEarlier' :
        'Le programme conserve le réseau \u00ab\u00a0{name}\u00a0\u00bb accepté plus tôt et l\u2019envoie à chaque changement d\u2019adresse\u00a0: ces caméras le reçoivent donc aussi. Pour les laisser en filaire seul, redémarrez le programme.',
    'batch.addressLegend' : 'Adresses',
    'batch.modeRange' : 'Adresses fixes, à partir d\u2019une première adresse',
    'batch.modeFile' : 'Adresses fixes depuis un fichier CSV',
    'batch.firstAddress' : 'Première adresse',
    'batch.dhcpNote' :
        'Chaque caméra demande au réseau son adresse, son masque, sa passerelle et ses serveurs DNS.',
    'batch.file' : 'Fichier d\u2019adresses (CSV)',
    'batch.fileHint' :
        'Une ligne par caméra\u00a0: MAC, adresse et, au choix, masque, passerelle, DNS 1, ' +
            'DNS 2. Un champ vide prend la valeur du formulaire\u00a0; DHCP comme adresse laisse ' +
            'cette caméra la demander au réseau.',
    'batch.noFile' : 'Choisissez le fichier d\u2019adresses.',
    'batch.fileErrors' : 'Le fichier contient des erreurs\u00a0; corrigez-les et choisissez-le à nouveau.',
    'batch.fileUnreadable' : 'Le fichier n\u2019a pas pu être lu.',
    'batch.fileTooLarge' : 'Ce fichier dépasse {max}, bien plus qu\u2019un fichier d\u2019adresses ' +
                               'de milliers de caméras\u00a0; choisissez le bon fichier.',
    'batch.lineError' : 'Ligne {line}\u00a0: {error}',
    'batch.csv.quote' : 'un guillemet n\u2019est pas fermé.',
    'batch.csv.columns' : {
      one : '{count}\u00a0champ\u00a0; 2 à 6 sont attendus (MAC, adresse, masque, passerelle, DNS 1, DNS 2).',
      many : '{count} de champs\u00a0; 2 à 6 sont attendus (MAC, adresse, masque, passerelle, DNS 1, DNS 2).',
      other :
          '{count}\u00a0champs\u00a0; 2 à 6 sont attendus (MAC, adresse, masque, passerelle, DNS 1, DNS 2).',
    },
    'batch.csv.mac' : '\u00ab\u00a0{value}\u00a0\u00bb n\u2019est pas une adresse MAC.',
    'batch.csv.notListed' : 'aucune caméra de MAC {value} n\u2019a été trouvée par la recherche.',
    'batch.csv.notChosen' : 'la caméra de MAC {value} n\u2019est pas choisie.',
    'batch.csv.duplicateMac' : 'la MAC {value} figure déjà à la ligne {other}.',
    'batch.csv.duplicateAddress' : 'l\u2019adresse {value} figure déjà à la ligne {other}.',
    'batch.csv.addressInUse' : 'l\u2019adresse {value} est celle de {camera}.',
    'batch.csv.badIp' : '\u00ab\u00a0{value}\u00a0\u00bb n\u2019est pas une adresse de caméra utilisable.',
    'batch.csv.badMask' : '\u00ab\u00a0{value}\u00a0\u00bb n\u2019est pas un masque de sous-réseau.',
    'batch.csv.badGateway' :
        'la passerelle \u00ab\u00a0{value}\u00a0\u00bb n\u2019est pas une adresse IPv4 valide.',
    'batch.csv.badDns1' : 'le DNS 1 \u00ab\u00a0{value}\u00a0\u00bb n\u2019est pas une adresse IPv4 valide.',
    'batch.csv.badDns2' : 'le DNS 2 \u00ab\u00a0{value}\u00a0\u00bb n\u2019est pas une adresse IPv4 valide.',
    'batch.csv.refused' : '\u00ab\u00a0{value}\u00a0\u00bb\u00a0: {reason}',
    'batch.csv.missing' : 'le fichier n\u2019a pas de ligne pour la caméra choisie de MAC {value}.',
    'batch.rangeExhausted' : {
      by : 'got',
      one : 'À partir de {value}, le sous-réseau n\u2019a que {got}\u00a0adresse libre pour {cameras}.',
      many : 'À partir de {value}, le sous-réseau n\u2019a que {got} d\u2019adresses libres pour {cameras}.',
      other : 'À partir de {value}, le sous-réseau n\u2019a que {got}\u00a0adresses libres pour {cameras}.',
    },
    'batch.review' : 'Afficher le plan',
    'batch.reviewTitle' : 'Vérifier le plan',
    'batch.reviewLeadWifi' : {
      one :
          '{count}\u00a0caméra\u00a0: connexion en tant que \u00ab\u00a0{user}\u00a0\u00bb, nouveau mot de ' +
              'passe (non affiché), réseau \u00ab\u00a0{network}\u00a0\u00bb (clé non affichée).',
      many : '{count} de caméras, l\u2019une après l\u2019autre\u00a0: connexion en tant que ' +
                 '\u00ab\u00a0{user}\u00a0\u00bb, nouveau mot de passe (non affiché), réseau ' +
                 '\u00ab\u00a0{network}\u00a0\u00bb (clé non affichée).',
      other : '{count}\u00a0caméras, l\u2019une après l\u2019autre\u00a0: connexion en tant que ' +
                  '\u00ab\u00a0{user}\u00a0\u00bb, nouveau mot de passe (non affiché), réseau ' +
                  '\u00ab\u00a0{network}\u00a0\u00bb (clé non affichée).',
    },
    'batch.reviewLeadNoWifi' : {
      one :
          '{count}\u00a0caméra\u00a0: connexion en tant que \u00ab\u00a0{user}\u00a0\u00bb, nouveau mot de ' +
              'passe (non affiché), sans Wi-Fi.',
      many : '{count} de caméras, l\u2019une après l\u2019autre\u00a0: connexion en tant que ' +
                 '\u00ab\u00a0{user}\u00a0\u00bb, nouveau mot de passe (non affiché), sans Wi-Fi.',
      other : '{count}\u00a0caméras, l\u2019une après l\u2019autre\u00a0: connexion en tant que ' +
                  '\u00ab\u00a0{user}\u00a0\u00bb, nouveau mot de passe (non affiché), sans Wi-Fi.',
    },
    'batch.reviewCaption' : 'Ce que reçoit chaque caméra',
    'batch.sameForAll' : 'Pour toutes les caméras\u00a0: {values}.',
    'batch.same.mask' : 'masque {value}',
    'batch.same.gateway' : 'passerelle {value}',
    'batch.same.dns' : 'DNS {value}',
    'batch.reviewTime' :
        'Chaque caméra demande environ {each} de recherche\u00a0; l\u2019ensemble environ {duration}.',
    'batch.go' : {
      one : 'Configurer {count}\u00a0caméra',
      many : 'Configurer {count} de caméras',
      other : 'Configurer {count}\u00a0caméras',
    },
    'batch.column.camera' : 'Caméra',
    'batch.column.mac' : 'MAC',
    'batch.column.now' : 'Adresse actuelle',
    'batch.column.address' : 'Nouvelle adresse',
    'batch.column.current' : 'Adresse',
    'batch.column.mask' : 'Masque',
    'batch.column.gateway' : 'Passerelle',
    'batch.column.dns' : 'DNS',
    'batch.column.wifi' : 'Wi-Fi',
    'batch.column.step' : 'Étape',
    'batch.column.message' : 'Message',
    'batch.runTitle' : 'Configuration des caméras',
    'batch.doneTitle' : 'Série terminée',
    'batch.stoppedTitle' : 'Série arrêtée',
    'batch.abortedTitle' : 'La série n\u2019a pas commencé',
    'batch.runCaption' : 'Étape de chaque caméra',
    'batch.progress' : {
      by : 'done',
      one : '{done}\u00a0caméra sur {count} terminée',
      many : '{done} de caméras sur {count} terminées',
      other : '{done}\u00a0caméras sur {count} terminées',
    },
    'batch.progressFailed' : {
      by : 'done',
      one : '{done}\u00a0caméra sur {count} terminée, {failed} en échec',
      many : '{done} de caméras sur {count} terminées, {failed} en échec',
      other : '{done}\u00a0caméras sur {count} terminées, {failed} en échec',
    },
    'batch.progressLeft' : '{progress}  \u00b7  encore environ {duration}',
    'batch.stopping' : 'Arrêt après cette caméra\u2026',
    'batch.summary' : 'Configurées\u00a0: {done}, en échec\u00a0: {failed}.',
    'batch.summaryStopped' :
        'Configurées\u00a0: {done}, en échec\u00a0: {failed}, non commencées\u00a0: {stopped}.',
    'batch.waitingLong' :
        'La réponse de la caméra tarde. Si une boîte de dialogue du programme est ouverte, fermez-la.',
    'batch.stop' : 'Arrêter après cette caméra',
    'batch.save' : 'Enregistrer les résultats\u2026',
    'batch.finish' : 'Retour à la recherche',
    'batch.step.waiting' : 'en attente',
    'batch.step.address' : 'adresse',
    'batch.step.wifi' : 'Wi-Fi',
    'batch.step.password' : 'mot de passe',
    'batch.step.done' : 'terminé',
    'batch.step.failed' : 'échec',
    'batch.step.stopped' : 'non commencé',
    'batch.wifi.notReached' : 'non atteint',
    'batch.wifi.joined' : 'connecté',
    'batch.wifi.none' : 'aucun',
    'batch.wifi.failed' : 'échec',
    'batch.ok' : 'Configurée.',
    'batch.problem.addressRefused' : 'Changement d\u2019adresse refusé\u00a0: {reason}.',
    'batch.problem.cameraGone' :
        'Caméra introuvable\u00a0: aucune caméra avec cette adresse MAC n\u2019a répondu.',
    'batch.problem.writeLoginRefused' : 'Après le changement d\u2019adresse, la caméra a refusé la ' +
                                            'connexion\u00a0; ses paramètres n\u2019ont pas été écrits.',
    'batch.problem.writeNotFound' :
        'La caméra n\u2019a pas été retrouvée après le changement d\u2019adresse\u00a0; ' +
            'ses paramètres n\u2019ont pas été écrits.',
    'batch.problem.writeKeyRule' :
        'La clé Wi-Fi ne respecte pas la règle du réseau\u00a0; les paramètres n\u2019ont pas été écrits.',
    'batch.problem.writeRefused' :
        'La caméra a refusé l\u2019enregistrement des paramètres (le programme a ' +
            'affiché son code d\u2019erreur).',
    'batch.problem.writeUnexpected' :
        'Écriture des paramètres\u00a0: réponse inattendue ({status}\u00a0: {message}).',
    'batch.problem.passwordRefused' :
        'La caméra a refusé le nom d\u2019utilisateur ou le mot de passe\u00a0; le mot de passe est inchangé.',
    'batch.problem.passwordNoAnswer' :
        'La caméra n\u2019a pas répondu à sa nouvelle adresse\u00a0; le mot de passe est inchangé.',
    'batch.problem.passwordBusy' :
        'La caméra était occupée par d\u2019autres connexions et n\u2019a pas accepté la ' +
            'connexion\u00a0; le mot de passe est inchangé. Réessayez avec cette caméra dans un ' +
            'instant.',
    'batch.problem.passwordTooLong' :
        'Le nouveau mot de passe est plus long que ce qu\u2019accepte la caméra\u00a0; le mot de passe est inchangé.',
    'batch.problem.passwordNotTaken' :
        'La caméra n\u2019a pas accepté le nouveau mot de passe (pas de compte à ce nom, ou écriture refusée).',
    'batch.problem.passwordSilent' : 'Changement du mot de passe\u00a0: pas de réponse du programme.',
    'batch.problem.passwordUnexpected' : 'Changement du mot de passe\u00a0: réponse inattendue ({status}).',
    'batch.problem.notFoundAgain' :
        'La caméra n\u2019a pas été retrouvée après le changement d\u2019adresse.',
    'batch.problem.addressShared' :
        'La nouvelle adresse {address} est aussi celle de {camera}\u00a0; le mot de ' +
            'passe n\u2019a donc pas été changé.',
    'batch.problem.noAnswer' : 'Le programme n\u2019a pas répondu.',
    'batch.problem.store' : 'Le programme n\u2019a pas accepté les identifiants (état {status}).',
    'batch.problem.wifiNotSeen' :
        'Les caméras ne détectent plus le réseau \u00ab\u00a0{name}\u00a0\u00bb. Rien n\u2019a été changé.',
    'batch.problem.wifiRefused' : 'Le programme n\u2019a pas accepté le réseau et la clé (état {status}). ' +
                                      'Rien n\u2019a été changé.',
    'batch.problem.wifiLoginRefused' :
        'Les caméras ont refusé ce nom d\u2019utilisateur ou ce mot de passe. Rien n\u2019a été changé.',
    'batch.problem.wifiNoList' :
        'Aucune caméra choisie n\u2019a répondu avec sa liste de réseaux. Rien n\u2019a été changé.',

    'program.success' : 'réussi',
    'program.ssidNotListed' : 'le réseau n\u2019est pas dans la liste de la caméra',
    'program.keyLength' : 'la longueur de la clé ne convient pas au réseau',
    'program.deviceNotFound' : 'caméra introuvable',
    'program.devicePassword' : 'nom d\u2019utilisateur ou mot de passe incorrect',
    'program.wifiWriteFailed' : 'la caméra a refusé les paramètres',

    'discovery.1' : 'le composant de recherche des appareils ne fonctionne pas',
    'discovery.2' : 'la demande n\u2019était pas valide',
    'discovery.3' : 'le réseau n\u2019a pas pu être utilisé',
    'discovery.4' : 'aucune caméra avec cette adresse MAC n\u2019a répondu',
    'discovery.5' : 'la caméra n\u2019a pas répondu à temps',
    'discovery.6' : 'la caméra a refusé le mot de passe',
    'discovery.7' : 'la caméra a refusé ces paramètres d\u2019adresse',
    'discovery.8' : 'la caméra n\u2019a pas pu enregistrer le changement',
    'discovery.9' : 'la réponse de la caméra n\u2019a pas été comprise',
    'discovery.10' : 'la caméra n\u2019a pas pu prouver qu\u2019elle est authentique',
    'discovery.code' : '{reason} (code d\u2019erreur {code})',
    'discovery.other' : 'code d\u2019erreur {code}',

    // ONVIF cameras
    'camera.channel.native' : 'Notre propre protocole, chiffré',
    'camera.channel.onvifHttps' : 'ONVIF sur HTTPS, chiffré',
    'camera.channel.onvifHttp' : 'ONVIF sur HTTP, non chiffré',
    'camera.onvifSharesAddress' :
        'Une autre caméra de cette liste a la même adresse, et ONVIF n\u2019atteint une caméra que par son adresse.',
    'search.onvifSharesAddress' :
        '{camera} parle ONVIF et a la même adresse qu\u2019une autre caméra de la liste. ONVIF n\u2019atteint une caméra que par son adresse\u00a0; l\u2019assistant ne peut pas les distinguer et ne devine pas. Débranchez l\u2019autre caméra, relancez la recherche et configurez d\u2019abord celle-ci.',
    'login.plainWarning' :
        'Cette caméra ne prend ses paramètres qu\u2019en HTTP simple, sans chiffrement. Quiconque peut écouter ce réseau pourrait lire le nouveau mot de passe et la clé Wi-Fi que vous lui donnez.',
    'login.plainConsent' : 'Envoyer le nouveau mot de passe et la clé Wi-Fi à cette caméra sans chiffrement',
    'login.consentNeeded' :
        'Cochez la case pour les envoyer sans chiffrement, ou revenez en arrière et choisissez une autre caméra.',
    'wifi.plainNote' : 'La clé part vers la caméra sans chiffrement, comme vous l\u2019avez accepté.',
    'device.30' :
        'Le certificat de la caméra n\u2019est pas celui qu\u2019elle a présenté la première fois\u00a0; rien ne lui a donc été envoyé. Si vous avez remplacé ou réinitialisé cette caméra, supprimez sa ligne dans ~/.local/state/launara/certificate-pins et réessayez\u00a0; sinon, un autre appareil se fait peut-être passer pour la caméra.',
    'device.31' :
        'L\u2019assistant ne peut ni lire ni écrire son fichier de certificats de caméras (~/.local/state/launara/certificate-pins)\u00a0; il n\u2019a donc rien envoyé. Vérifiez que le fichier et son dossier vous appartiennent.',
    'device.32' :
        'La caméra a confirmé la modification, mais la relecture montre l\u2019ancienne valeur\u00a0: la modification n\u2019a pas été faite.',
    'device.33' : 'La caméra a refusé le nouveau mot de passe, trop faible.',
    'device.33rules' : 'La caméra a refusé le nouveau mot de passe, trop faible. Elle demande {rules}.',
    'device.34' :
        'La caméra recevrait le secret sans chiffrement, et vous ne l\u2019avez pas accepté\u00a0; rien n\u2019a donc été envoyé.',
    'rule.minLength' : {
      one : 'au moins {count}\u00a0caractère',
      many : 'au moins {count} de caractères',
      other : 'au moins {count}\u00a0caractères'
    },
    'rule.upperCase' : {
      one : 'au moins {count}\u00a0majuscule',
      many : 'au moins {count} de majuscules',
      other : 'au moins {count}\u00a0majuscules'
    },
    'rule.digits' : {
      one : 'au moins {count}\u00a0chiffre',
      many : 'au moins {count} de chiffres',
      other : 'au moins {count}\u00a0chiffres'
    },
    'rule.special' : {
      one : 'au moins {count}\u00a0caractère qui n\u2019est ni une lettre ni un chiffre',
      many : 'au moins {count} de caractères qui ne sont ni des lettres ni des chiffres',
      other : 'au moins {count}\u00a0caractères qui ne sont ni des lettres ni des chiffres'
    },
    'rule.noUserName' : 'que le nom d\u2019utilisateur n\u2019y figure pas',
    'discovery.11' :
        'la caméra ou sa nouvelle adresse est hors des réseaux de cet ordinateur, et ONVIF ne traverse pas un routeur\u00a0; choisissez une adresse du réseau de cet ordinateur, ou reliez l\u2019ordinateur au réseau de la caméra',
    'discovery.12' :
        'la caméra a confirmé la nouvelle adresse mais n\u2019y a pas répondu\u00a0; elle redémarre peut-être encore, relancez la recherche dans une minute',
    'discovery.13' :
        'une autre caméra a la même adresse, et ONVIF n\u2019atteint une caméra que par son adresse\u00a0; débranchez l\u2019autre caméra et réessayez',
    'batch.onvifSharesAddress' : {
      one :
          'Partage son adresse avec {count}\u00a0autre caméra de la liste\u00a0; ONVIF ne peut pas les distinguer.',
      many :
          'Partage son adresse avec {count} d\u2019autres caméras de la liste\u00a0; ONVIF ne peut pas les distinguer.',
      other :
          'Partage son adresse avec {count}\u00a0autres caméras de la liste\u00a0; ONVIF ne peut pas les distinguer.'
    },
    'batch.column.channel' : 'Canal',
    'batch.channel.encrypted' : 'chiffré',
    'batch.channel.plain' : 'non chiffré',
    'batch.plainWarning' : {
      one :
          '{count}\u00a0caméra ne prend ses paramètres que sans chiffrement\u00a0: {cameras}. Quiconque peut écouter ce réseau pourrait lire le nouveau mot de passe et la clé Wi-Fi qui lui sont envoyés.',
      many :
          '{count} de caméras ne prennent leurs paramètres que sans chiffrement\u00a0: {cameras}. Quiconque peut écouter ce réseau pourrait lire le nouveau mot de passe et la clé Wi-Fi qui leur sont envoyés.',
      other :
          '{count}\u00a0caméras ne prennent leurs paramètres que sans chiffrement\u00a0: {cameras}. Quiconque peut écouter ce réseau pourrait lire le nouveau mot de passe et la clé Wi-Fi qui leur sont envoyés.'
    },
    'batch.plainConsent' :
        'Envoyer sans chiffrement le nouveau mot de passe et la clé Wi-Fi aux caméras nommées ci-dessus',
    'batch.problem.plainNoConsent' :
        'Non modifiée\u00a0: cette caméra ne prend ses paramètres que sans chiffrement, et vous n\u2019avez pas accepté d\u2019envoyer ainsi le mot de passe et la clé.',
    'batch.problem.passwordWhy' : 'Échec du changement de mot de passe\u00a0: {reason}',
  },
};
if (typeof module !== 'undefined' && module.exports)
  module.exports = catalog;
else
  root.LaunaraI18n.addCatalog(catalog.tag, catalog);
})(this);
